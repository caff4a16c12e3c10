/*
 * Runs the command-line export end to end on fixed raw files and checks the written files byte for
 * byte, and runs the report in-process to cross-check the KML. Each fixture test calls the CLI
 * through runCli, which gives back the exit code and, on request, the error output. The exported
 * helper writes into a fresh temporary directory, expects exit code 0 and returns the file's
 * bytes. The KML is validated with xmllint only when that program is on the path, and its
 * coordinates are compared with the report's own grid-to-geographic conversion.
 */
#include "common/files.h"
#include "common/workflow.h"
#include "geodesy/coordinate_systems.h"
#include "geodesy/projections.h"
#include "report/report.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>

#include "support/cli_runner.h"
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace trelvio;

namespace {

// The data directory comes from a compile-time macro and is joined to the file name by literal
// concatenation.
const QString kFixture = QStringLiteral(TRELVIO_TEST_DATA "/export/export.rw5");

// The error text is copied out only when a pointer is given, so callers that just check the code
// pass nothing.
int runCli(const QStringList& args, QString* err = nullptr)
{
    const trelvio::testsupport::CliRun r = trelvio::testsupport::RunCli(args);
    if (err)
        *err = r.err;
    return r.code;
}

// A file that cannot be opened yields a marker instead of empty bytes, so it never matches an
// expected empty output.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// Each test gets its own temporary directory, removed with the fixture, so output names can repeat
// across tests.
struct ExportFixture : ::testing::Test {
    QTemporaryDir dir;
    QString out(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
    // The extra arguments go after the output path; EXPECT rather than ASSERT lets a failed run
    // still read and compare the file.
    QByteArray exported(const char* kind, const char* name, QStringList extra = {})
    {
        QString err;
        const int rc = runCli(QStringList{QStringLiteral("export"), QString::fromUtf8(kind), kFixture,
                                          QStringLiteral("-o"), out(name)}
                                  + extra,
                              &err);
        EXPECT_EQ(rc, 0) << err.toStdString();
        return readAll(out(name));
    }
};

} // namespace

// A4 follows an antenna height of 99: no height, so empty h and mh fields in layout 5.
TEST_F(ExportFixture, PointsLayoutFiveLeavesUnknownHeightsEmpty)
{
    const QByteArray text = exported("points", "p5.txt", {QStringLiteral("--layout"), QStringLiteral("5")});
    const QList<QByteArray> lines = text.split('\n');
    // Four lines each ending in "\r\n" split on '\n' into five parts, the last one empty.
    ASSERT_EQ(lines.size(), 5) << text.toStdString();
    EXPECT_EQ(lines[0], QByteArray("A1\t5790100.123\t7456700.568\t105.100\t0.0100\t0.0200\tpole\r"));
    EXPECT_EQ(lines[3], QByteArray("A4\t5790130.000\t7456730.000\t\t0.0100\t\t\r"));
    EXPECT_EQ(lines[4], QByteArray());

    const QByteArray l3 = exported("points", "p3.txt", {QStringLiteral("--layout"), QStringLiteral("3")});
    // Layout 3 writes zeros where layout 5 leaves the unknown height and its error empty.
    EXPECT_TRUE(l3.endsWith("A4 5790130.000 7456730.000 0.000 0.0100 0.0000\r\n")) << l3.toStdString();
}

// B1, then B2, then B1 again: two base lines; one vector per point.
TEST_F(ExportFixture, BaseUsedTwiceAndVectors)
{
    EXPECT_EQ(exported("bases", "b.txt"),
              QByteArray("B1 5790000.000 7456000.000\r\nB2 5791000.000 7457000.000\r\n"));
    const QByteArray vectors = exported("vectors", "v.txt");
    // Four newlines: one vector per measured point, each starting with its base.
    EXPECT_EQ(vectors.count('\n'), 4) << vectors.toStdString();
    EXPECT_TRUE(vectors.startsWith("B1 A1 100.123 700.568 ")) << vectors.toStdString();
    // Components are point minus base, e.g. A1 gives 5790100.123 - 5790000.000 = 100.123 and
    // 7456700.568 - 7456000.000 = 700.568; A3 lies below and left of B2, hence the negative
    // values.
    EXPECT_TRUE(vectors.contains("\r\nB2 A3 -880.000 -280.000 ")) << vectors.toStdString();
    EXPECT_TRUE(vectors.contains("\r\nB1 A4 130.000 730.000 ")) << vectors.toStdString();
}

TEST_F(ExportFixture, KmlIsWellFormedAndMatchesTheCoordinateModule)
{
    const QByteArray kml = exported("kml", "e.kml");
    ASSERT_TRUE(kml.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));

    // Without xmllint the well-formedness check is skipped and only the other checks run.
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (!xmllint.isEmpty()) {
        QProcess p;
        p.start(xmllint, {QStringLiteral("--noout"), out("e.kml")});
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    }
    // The point name "A&2" must appear escaped inside its name element.
    EXPECT_TRUE(kml.contains("<name>A&amp;2</name>"));

    // The same points converted here, straight from the grid in the recognised system.
    TZidUduReport report;
    // The report is built from the same raw file so the recognised system can be selected here as
    // the source for the conversion.
    ASSERT_TRUE(ReadTextLines(kFixture, report.RawFileSL));
    report.Context.RawFilePath = kFixture;
    report.GenerateReport();
    ASSERT_FALSE(report.RecognizedCS.isEmpty());
    // The check needs a concrete system name, neither empty nor "*", before it is selected.
    ASSERT_NE(report.RecognizedCS, QStringLiteral("*"));
    ASSERT_TRUE(SelectSourceSystem(report.RecognizedCS, false));

    // KML writes longitude first, so capture 1 is longitude and capture 2 latitude.
    const QRegularExpression re(QStringLiteral("<coordinates>([-0-9.]+),([-0-9.]+)</coordinates>"));
    QList<QPair<double, double>> placed;
    auto it = re.globalMatch(QString::fromUtf8(kml));
    while (it.hasNext()) {
        const auto m = it.next();
        placed.append({m.captured(1).toDouble(), m.captured(2).toDouble()});
    }
    // Two bases, then four measured points.
    ASSERT_EQ(placed.size(), 2 + 4);
    // The report's points follow the two bases in document order; the tolerance sits just above
    // the rounding of six printed decimals.
    for (size_t i = 0; i < report.sppointlist.size(); ++i) {
        double lat = 0, lon = 0;
        GridToGeographic(report.sppointlist[i].x, report.sppointlist[i].y, lat, lon);
        EXPECT_NEAR(placed[2 + i].first, lon, 1.5e-6) << i;
        EXPECT_NEAR(placed[2 + i].second, lat, 1.5e-6) << i;
    }
    // The last placemark's longitude must also appear, with six decimals, in a longitude element.
    EXPECT_TRUE(kml.contains(QStringLiteral("<longitude>%1</longitude>").arg(placed.last().first, 0, 'f', 6).toUtf8()));
}

TEST_F(ExportFixture, UsageAndOutputErrors)
{
    QString err;
    // Exit code 2 covers usage errors: no output path, an unknown export kind, or layout 6.
    EXPECT_EQ(runCli({QStringLiteral("export"), QStringLiteral("points"), kFixture}), 2);   // no -o
    EXPECT_EQ(runCli({QStringLiteral("export"), QStringLiteral("tables"), kFixture, QStringLiteral("-o"), out("x")}), 2);
    EXPECT_EQ(runCli({QStringLiteral("export"), QStringLiteral("points"), kFixture, QStringLiteral("-o"), out("x"),
                      QStringLiteral("--layout"), QStringLiteral("6")}),
              2);
    // Exit code 3 covers an output that cannot be written, for text and KML alike, and the error
    // names the path.
    EXPECT_EQ(runCli({QStringLiteral("export"), QStringLiteral("points"), kFixture, QStringLiteral("-o"),
                      QStringLiteral("/nonexistent-dir/p.txt")},
                     &err),
              3);
    EXPECT_TRUE(err.contains(QStringLiteral("/nonexistent-dir/p.txt"))) << err.toStdString();

    EXPECT_EQ(runCli({QStringLiteral("export"), QStringLiteral("kml"), kFixture, QStringLiteral("-o"),
                      QStringLiteral("/nonexistent-dir/e.kml")},
                     &err),
              3);
    EXPECT_TRUE(err.contains(QStringLiteral("/nonexistent-dir/e.kml"))) << err.toStdString();
}

// Without a recognised grid system (no base, so no vector; or a grid outside Poland) the
// GNSS points and bases are placed at their records' own latitudes and longitudes; points
// without one are left out, and the warning says how many. Reference positions: the records'
// DDD.MMSSsss angles converted by hand, e.g. LA56.534182082079 = 56 + 53/60 + 41.82082079/3600.
TEST_F(ExportFixture, KmlWithoutAGridSystemUsesTheRecordsLatitudes)
{
    struct Case {
        const char* raw;
        // The expected list holds the captured coordinate text exactly as written, so the order
        // and the digit count both matter.
        QStringList placemarks;   // "lon,lat" in document order
        int leftOut;
    };
    const Case cases[] = {
        {"no_base.rw5", {QStringLiteral("20.850000,52.250000")}, 0},
        {"sweden.rw5",
         {QStringLiteral("14.967457,56.894963"), QStringLiteral("14.967451,56.894950"), QStringLiteral("14.967481,56.894969")},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        const QString raw = QStringLiteral(TRELVIO_TEST_DATA "/export/") + QLatin1String(c.raw);
        const QString kmlPath = out(c.raw) + QStringLiteral(".kml");
        QString err;
        ASSERT_EQ(runCli({QStringLiteral("export"), QStringLiteral("kml"), raw, QStringLiteral("-o"), kmlPath}, &err), 0)
            << err.toStdString();
        const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
        if (!xmllint.isEmpty()) {
            QProcess p;
            p.start(xmllint, {QStringLiteral("--noout"), kmlPath});
            ASSERT_TRUE(p.waitForFinished(30000));
            EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        }
        const QString kml = QString::fromUtf8(readAll(kmlPath));
        QStringList placed;
        const QRegularExpression re(QStringLiteral("<coordinates>([-0-9.,]+)</coordinates>"));
        for (auto it = re.globalMatch(kml); it.hasNext();)
            placed << it.next().captured(1);
        EXPECT_EQ(placed, c.placemarks);
        // When points are left out the warning gives their count; otherwise the run must print
        // nothing on error output.
        if (c.leftOut > 0)
            EXPECT_TRUE(err.contains(QStringLiteral("; %1 point(s) without").arg(c.leftOut))) << err.toStdString();
        else
            EXPECT_TRUE(err.isEmpty()) << err.toStdString();
    }
}

// R1 and R1b (0.028 apart in space) are averaged: exported once, as R1 at the mean, with
// the mean errors; X stays as measured.
TEST_F(ExportFixture, AveragedPointsAreExportedOnceUnderTheFirstName)
{
    QString err;
    const QString raw = QStringLiteral(TRELVIO_TEST_DATA "/export/repeated.rw5");
    // Averaging is switched on only through this option; without it R1 and R1b would be exported
    // apart.
    ASSERT_EQ(runCli({QStringLiteral("export"), QStringLiteral("points"), raw, QStringLiteral("-o"), out("r.txt"),
                      QStringLiteral("--layout"), QStringLiteral("4"), QStringLiteral("--set"),
                      QStringLiteral("CheckBoxAvCoord=1")},
                     &err),
              0)
        << err.toStdString();
    // The mean of R1 (5790100.000, 105.000) and R1b (5790100.020, 105.020) is 5790100.010 and
    // 105.010, written under the first name R1.
    EXPECT_EQ(readAll(out("r.txt")), QByteArray("R1 5790100.010 7456700.000 105.010 0.0150 0.0200 mark\r\n"
                                                "X 5790200.000 7456800.000 106.000 0.0200 0.0200 \r\n"));
}

TEST(AveragedReportEndToEnd, TableClosesTheBody)
{
    TZidUduReport report;
    const QString raw = QStringLiteral(TRELVIO_TEST_DATA "/export/repeated.rw5");
    ASSERT_TRUE(ReadTextLines(raw, report.RawFileSL));
    report.Context.RawFilePath = raw;
    report.Options.CheckBoxAvCoord = true;
    report.GenerateReport();
    // The last seven report lines hold a blank line, the title, a blank line, the header, both
    // measurements with their offsets from the mean, and the averaged point.
    const QStringList tail = report.ReportSL.mid(report.ReportSL.size() - 7);
    EXPECT_EQ(tail, (QStringList{QString(), QStringLiteral("Wykaz uśrednionych współrzędnych płaskich i wysokości"), QString(),
                                 QStringLiteral("Nr           x            y            h        odch.x odch.y o.poz. odch.h"),
                                 QStringLiteral("R1           5790100.000  7456700.000  105.000  -0.010  0.000  0.010 -0.010 "),
                                 QStringLiteral("R1b          5790100.020  7456700.000  105.020   0.010  0.000  0.010  0.010 "),
                                 QStringLiteral("R1           5790100.010  7456700.000  105.010   (punkt uśredniony)")}));
}
