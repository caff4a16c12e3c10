#include "print_fixture.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

using namespace printtest;

namespace {

struct CliRun {
    int code = -1;
    QString out;
    QString err;
};

CliRun cli(const QStringList& args, const QTemporaryDir& home)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", home.filePath("config"));
    // The command must not need a display.
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.remove("QT_QPA_PLATFORM");
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(TRELVIO_CLI_PATH), args);
    p.waitForFinished(60000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

const QString kRaw = QStringLiteral(TRELVIO_TEST_DATA "/report/gnss/survce_points.rw5");

} // namespace

TEST(CliPdf, ReportPdfHoldsTheWholeTextReportWithPolishLetters)
{
    QTemporaryDir home;
    const QString pdf = home.filePath("report.pdf");
    const CliRun text = cli({QStringLiteral("report"), kRaw}, home);
    ASSERT_EQ(text.code, 0) << text.err.toStdString();
    const CliRun run = cli({QStringLiteral("report"), kRaw, QStringLiteral("--pdf"), QStringLiteral("-o"), pdf}, home);
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty());

    EXPECT_EQ(PdfPageCount(pdf), 1);
    QStringList expected;
    for (const QString& line : text.out.split(QLatin1Char('\n')))
        if (!line.simplified().isEmpty())
            expected << line.simplified();
    EXPECT_EQ(PdfTextLines(pdf), expected);
    const QString all = PdfTextLines(pdf).join(QLatin1Char('\n'));
    for (const char* header : {"Wysokość anteny", "Pomiary GNSS", "Stacja bazowa GNSS"})
        EXPECT_TRUE(all.contains(QString::fromUtf8(header))) << header;
    // The font travels with the file, so the letters print the same anywhere.
    EXPECT_TRUE(printtest::Run(QStringLiteral("pdffonts"), {pdf}).contains(QStringLiteral("DejaVuSansMono")));
}

TEST(CliPdf, UsageAndOutputErrors)
{
    QTemporaryDir home;
    struct Case {
        QStringList args;
        int code;
    } cases[] = {
        {{"report", kRaw, "--pdf"}, 2},                                        // no -o
        {{"report", kRaw, "--pdf", "--html", "-o", home.filePath("a.pdf")}, 2}, // the printout is text
        {{"report", kRaw, "--pdf", "-o", home.filePath("no/dir/a.pdf")}, 3},
        {{"qc", kRaw, "--pdf"}, 2},                                            // only report prints
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CliRun run = cli(c.args, home);
        EXPECT_EQ(run.code, c.code);
        EXPECT_TRUE(run.err.contains(QStringLiteral("trelvio-cli:")));
    }
}
