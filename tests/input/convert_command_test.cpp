// The "convert" command of trelvio-cli, run as a separate program.

#include "common/files.h"
#include "input/qt_printing.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

const QString kData = QStringLiteral(TRELVIO_TEST_DATA "/input/");

struct CliRun {
    int exitCode = -1;
    QStringList out;
    QString err;
};

// A data folder whose coordinate-system catalogue comes before the installed one.
QString dataHome()
{
    static QTemporaryDir home;
    static const bool made = [] {
        const QString transf = home.filePath(QStringLiteral("Mirvane/Common/Transf"));
        return QDir().mkpath(transf) && QFile::copy(kData + QStringLiteral("proj.txt"), transf + QStringLiteral("/proj.txt"));
    }();
    EXPECT_TRUE(made);
    return home.path();
}

CliRun convert(const QStringList& args, const QByteArray& tz = "UTC")
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TZ"), QString::fromLatin1(tz));
    env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome());
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(TRELVIO_CLI_PATH), QStringList{QStringLiteral("convert")} + args);
    CliRun r;
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return r;
    r.exitCode = p.exitCode();
    QString text = QString::fromUtf8(p.readAllStandardOutput());
    r.out = text.split(QLatin1Char('\n'));
    if (!r.out.isEmpty() && r.out.last().isEmpty())
        r.out.removeLast();
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

QStringList tags(const QStringList& lines)
{
    QStringList out;
    for (const QString& l : lines)
        out << l.left(2);
    return out;
}

} // namespace

TEST(ConvertCommand, LandstarRecordOrder)
{
    const CliRun r = convert({kData + QStringLiteral("landstar.csv")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // P1 starts a base, P2 shares it, P3 starts another; the system record comes first.
    const QStringList expected = {
        QStringLiteral("CS"),
        QStringLiteral("JB"), QStringLiteral("AH"), QStringLiteral("RG"), QStringLiteral("EP"), QStringLiteral("BP"),
        QStringLiteral("EP"), QStringLiteral("GQ"), QStringLiteral("GS"),
        QStringLiteral("JB"), QStringLiteral("AH"), QStringLiteral("RG"),
        QStringLiteral("EP"), QStringLiteral("GQ"), QStringLiteral("GS"),
        QStringLiteral("JB"), QStringLiteral("AH"), QStringLiteral("RG"), QStringLiteral("EP"), QStringLiteral("BP"),
        QStringLiteral("EP"), QStringLiteral("GQ"), QStringLiteral("GS"),
    };
    EXPECT_EQ(tags(r.out), expected) << r.out.join(QLatin1Char('\n')).toStdString();
    ASSERT_FALSE(r.out.isEmpty());
    EXPECT_TRUE(r.out.first().startsWith(QStringLiteral("CS,CO3,ZGEPSG:2177,ZN2000/6"))) << r.out.first().toStdString();
    // P1's base (5800000, 6500000) lies on the zone's central meridian; PROJ puts it at
    // 52.333449373070 N for EPSG:2177.
    const QStringList bases = r.out.filter(QStringLiteral("BP,PNBase:P1,"));
    ASSERT_EQ(bases.size(), 1);
    const QString base = bases.first();
    EXPECT_TRUE(base.endsWith(QStringLiteral(",LN18.0000000000000,HT134.12000000,E 6500000.000,N 5800000.000")))
        << base.toStdString();
    const QString la = base.section(QLatin1Char(','), 2, 2).mid(2);   // DDD.MMSSsssssssss
    const int dot = la.indexOf(QLatin1Char('.'));
    const double degrees = la.left(dot).toDouble() + la.mid(dot + 1, 2).toDouble() / 60
                           + (la.mid(dot + 3, 2) + QLatin1Char('.') + la.mid(dot + 5)).toDouble() / 3600;
    EXPECT_NEAR(degrees, 52.333449373070, 1e-9) << la.toStdString();
}

TEST(ConvertCommand, XpadJobAndTheSameContentAsRw5)
{
    QTemporaryDir dir;
    const QString rw5 = dir.filePath(QStringLiteral("job.rw5"));
    ASSERT_TRUE(QFile::copy(kData + QStringLiteral("job.raw"), rw5));

    // A computer on UTC+2 all year round.
    const CliRun job = convert({kData + QStringLiteral("job.raw")}, "Etc/GMT-2");
    ASSERT_EQ(job.exitCode, 0) << job.err.toStdString();
    ASSERT_GE(job.out.size(), 4);
    EXPECT_EQ(job.out.at(0), QStringLiteral("JB,NMKrakow,DT05-14-2019"));
    EXPECT_EQ(job.out.filter(QStringLiteral("GS,PN")).size(), 4);
    EXPECT_EQ(job.out.at(3), QStringLiteral("RG,BT10:15:30"));   // 08:15:30 UTC

    const CliRun plain = convert({rw5});
    ASSERT_EQ(plain.exitCode, 0) << plain.err.toStdString();
    QStringList original;
    ASSERT_TRUE(trelvio::ReadTextLines(rw5, original));
    EXPECT_EQ(plain.out, original);
}

TEST(ConvertCommand, UsageAndFileErrors)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("gone.raw"));
    struct Case {
        QStringList args;
        int exitCode;
        QString inErr;
    };
    const Case cases[] = {
        {{}, 2, QStringLiteral("usage")},
        {{QStringLiteral("a.raw"), QStringLiteral("b.raw")}, 2, QStringLiteral("usage")},
        {{QStringLiteral("--bogus"), QStringLiteral("a.raw")}, 2, QStringLiteral("--bogus")},
        {{missing}, 3, missing},
        {{dir.filePath(QStringLiteral("gone.csv"))}, 3, dir.filePath(QStringLiteral("gone.csv"))},
    };
    for (const Case& c : cases) {
        const CliRun r = convert(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(r.err.contains(c.inErr)) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
    }
}
