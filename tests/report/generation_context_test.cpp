// Each report generates with its own context, and a failed generation keeps what was there.

#include "common/files.h"
#include "geodesy/coordinate_systems.h"
#include "report/report.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace trelvio {
namespace {

QString dataPath(const QString& name) { return QStringLiteral(TRELVIO_TEST_DATA "/report/") + name; }

QStringList fileLines(const QString& path)
{
    QStringList lines;
    EXPECT_TRUE(ReadTextLines(path, lines)) << path.toStdString();
    return lines;
}

void prepare(TZidUduReport& report, const QString& rawPath)
{
    PrepareGeneration(report, rawPath, fileLines(rawPath), false);
}

QStringList withoutHead(QStringList lines)
{
    if (!lines.isEmpty() && lines.first().startsWith(QLatin1String("<html>")))
        lines.removeFirst();
    return lines;
}

// Two reports open at once: a text report whose localization companions sit beside its raw
// file, with 2 decimals of degrees, and an HTML report with geographic columns at 7. Generated in turn,
// neither picks up the other's precisions, style, raw path or coordinate slots.
TEST(GenerationContext, TwoReportsInOneProcessKeepTheirOwnValues)
{
    TZidUduReport loc;
    loc.Options.SpinEditPrecBL = 2;   // no degree cell in its golden; cal's must keep 7 decimals
    prepare(loc, dataPath(QStringLiteral("loc/job.rw5")));
    loc.MemoReportTemplate.clear();

    TZidUduReport cal;
    cal.Options.RadioButtonCoGeo = true;
    cal.Options.RadioButtonCoCarD = false;
    cal.Options.RadioButtonCoCar = false;
    cal.Options.RadioButtonHtmlMode = true;
    cal.Options.RadioButtonTxtMode = false;
    prepare(cal, dataPath(QStringLiteral("setup/calibration.rw5")));
    cal.MemoReportTemplate.clear();

    const QStringList locGolden = fileLines(dataPath(QStringLiteral("loc/job.txt")));
    const QStringList calGolden = fileLines(dataPath(QStringLiteral("setup/calibration.html")));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(loc.GenerateReport());
        EXPECT_EQ(loc.ReportSL, locGolden);
        ASSERT_TRUE(cal.GenerateReport());
        EXPECT_EQ(withoutHead(cal.ReportSL.toStringList()), calGolden);
    }
    // The process-wide slots the transform command uses were not touched by either.
    EXPECT_TRUE(Geodesy().Source.SystemName.isEmpty());
}

// A companion that can't be read ends the generation with a status naming it; the report of
// the previous generation, its point list and quality list stay as they were.
TEST(GenerationContext, FailedGenerationKeepsThePreviousDocument)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString raw = dir.filePath(QStringLiteral("job.rw5"));
    ASSERT_TRUE(QFile::copy(dataPath(QStringLiteral("gnss/survce_points.rw5")), raw));

    TZidUduReport report;
    prepare(report, raw);
    ASSERT_TRUE(report.GenerateReport());
    const QStringList before = report.ReportSL.toStringList();
    const QStringList quality = report.MemoQuality;
    const size_t points = report.sppointlist.size();
    ASSERT_GT(points, 0u);

    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("job.sys")));   // a folder where the file belongs
    const GenerationStatus status = report.GenerateReport();
    EXPECT_FALSE(status.ok);
    EXPECT_TRUE(status.message.contains(QStringLiteral("job.sys"))) << status.message.toStdString();
    EXPECT_EQ(report.ReportSL, before);
    EXPECT_EQ(report.MemoQuality, quality);
    EXPECT_EQ(report.sppointlist.size(), points);

    // A catalogue folder without its "proj.txt": the message names the catalogue file.
    ASSERT_TRUE(QDir(dir.path()).rmdir(QStringLiteral("job.sys")));
    QTemporaryDir emptyCatalogue;
    report.Context.Geodesy = GeodesyState{};
    report.Context.Geodesy.ProjectionFolder = emptyCatalogue.path();
    const GenerationStatus noCatalogue = report.GenerateReport();
    EXPECT_FALSE(noCatalogue.ok);
    EXPECT_TRUE(noCatalogue.message.contains(QLatin1String(kCatalogueFileName))) << noCatalogue.message.toStdString();
    EXPECT_EQ(report.ReportSL, before);
}

} // namespace
} // namespace trelvio
