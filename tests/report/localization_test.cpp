#include "common/files.h"
#include "common/numbers.h"
#include "common/workflow.h"
#include "report/localization.h"
#include "report/report.h"
#include "support/cli_runner.h"
#include "support/recording_prompts.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace trelvio {
namespace {

QString locPath(const char* name) { return QStringLiteral(TRELVIO_TEST_DATA "/report/loc/") + QLatin1String(name); }

QStringList fixtureLines(const char* name)
{
    QStringList lines;
    EXPECT_TRUE(ReadTextLines(locPath(name), lines)) << name;
    return lines;
}

QStringList generate(TZidUduReport& report, const QString& rawPath, bool html = false)
{
    report.Context.RawFilePath = rawPath;
    EXPECT_TRUE(ReadTextLines(rawPath, report.RawFileSL));
    report.HtmlMode = html;
    report.GenerateReport();
    return report.ReportSL.toStringList();
}

void expectSameLines(const QStringList& actual, const QStringList& expected)
{
    for (qsizetype i = 0; i < std::min(actual.size(), expected.size()); ++i)
        ASSERT_EQ(actual[i].toStdString(), expected[i].toStdString()) << "line " << i + 1;
    EXPECT_EQ(actual.size(), expected.size()) << actual.join(QLatin1Char('\n')).toStdString();
}

// ".sys" line: source E, N, H, target E, N, H, two unused fields, use flags, name.
QString sysLine(double se, double sn, double sh, double te, double tn, double th, const char* useH,
                const char* useV, const QString& name)
{
    return QStringList{FormatFixed(3, se), FormatFixed(3, sn), FormatFixed(3, sh), FormatFixed(3, te),
                       FormatFixed(3, tn), FormatFixed(3, th), QStringLiteral("0"), QStringLiteral("0"),
                       QLatin1String(useH), QLatin1String(useV), name}
        .join(QLatin1Char(','));
}

using testsupport::RecordingPrompts;
using testsupport::ScopedPrompts;

// Six points: four in both fits, one only vertical (0.05 m above the plane of the others,
// at their centre), one only horizontal. The similarity is exact (rotation and shift), so
// every horizontal residual is 0.000; the centre point takes 4/5 of its height error.
TEST(LocalizationReport, TableWithResidualsOfOurFits)
{
    TZidUduReport report;
    expectSameLines(generate(report, locPath("job.rw5")), fixtureLines("job.txt"));
    EXPECT_TRUE(report.locfp.endsWith(QLatin1String("/site.loc")));   // named by the .inf

    const QStringList html = generate(report, locPath("job.rw5"), true);
    ASSERT_GE(html.size(), 3);
    EXPECT_EQ(html.last(), QStringLiteral("</table>"));
    EXPECT_EQ(html[html.size() - 2],
              QStringLiteral("<tr><td>P6</td><td>2D</td><td>3657233.852</td><td>1403990.399</td><td>5016614.113</td>"
                             "<td>5800000.000</td><td>7400000.000</td><td>121.000</td><td>0.000</td><td>n.d.</td></tr>"));

    // Latitude and longitude of the file are decimal degrees in the B, L columns too.
    report.Options.RadioButtonCoGeo = true;
    report.Options.RadioButtonCoCarD = false;
    const QStringList geo = generate(report, locPath("job.rw5"));
    ASSERT_GE(geo.size(), 3);
    EXPECT_EQ(geo[1], QStringLiteral("Nr           Typ  B           L           H        x            y            h        o.poz.  o.pion."));
    EXPECT_EQ(geo[2], QStringLiteral("P1           3D   52.2000000  21.0000000  160.850  5799990.000  7399930.000  129.850  0.000   0.010"));
}

TEST(LocalizationFits, HorizontalResidualsOfAPerturbedSquare)
{
    // Source square of 100 m turned by atan(0.6/0.8); the first target is 0.04 m off to the
    // north. The fit spreads it: 0.02 there, 0.01·√2 on the neighbours, 0 opposite.
    QStringList lines = {QStringLiteral("header")};
    lines << sysLine(2000, 1000, 0, 7399930, 5799990.04, 0, "Y", "N", QStringLiteral("P1"))
          << sysLine(2000, 1100, 0, 7399990, 5800070, 0, "Y", "N", QStringLiteral("P2"))
          << sysLine(2100, 1000, 0, 7400010, 5799930, 0, "Y", "N", QStringLiteral("P3"))
          << sysLine(2100, 1100, 0, 7400070, 5800010, 0, "Y", "N", QStringLiteral("P4"));
    const std::vector<SysRecord> records = ParseSysLines(lines);
    ASSERT_EQ(records.size(), 4u);
    const HorizontalFit fit = FitHorizontal(records);
    ASSERT_TRUE(fit.ok);
    const char* expected[] = {"0.020", "0.014", "0.014", "0.000"};
    for (size_t i = 0; i < records.size(); ++i)
        EXPECT_EQ(FormatFixed(3, static_cast<double>(fit.residual(records[i]))), QLatin1String(expected[i])) << i;
    EXPECT_FALSE(FitVertical(records).ok);
}

TEST(LocalizationFits, TooFewOrDegeneratePointsAreNotApplicable)
{
    auto records = [](std::initializer_list<QString> data) {
        QStringList lines = {QStringLiteral("header")};
        for (const QString& l : data)
            lines << l;
        return ParseSysLines(lines);
    };
    const QString a = sysLine(0, 0, 10, 100, 200, 12, "Y", "Y", QStringLiteral("A"));
    const QString b = sysLine(10, 0, 10, 110, 200, 12, "Y", "Y", QStringLiteral("B"));
    const QString c = sysLine(20, 0, 10, 120, 200, 12, "N", "Y", QStringLiteral("C"));   // on the line A-B
    const QString d = sysLine(0, 10, 10, 100, 210, 13, "N", "Y", QStringLiteral("D"));

    EXPECT_FALSE(FitHorizontal(records({a})).ok);                       // one horizontal point
    const auto two = records({a, b});
    const HorizontalFit h2 = FitHorizontal(two);
    ASSERT_TRUE(h2.ok);                                                 // two points fit exactly
    EXPECT_EQ(FormatFixed(3, static_cast<double>(h2.residual(two[1]))), QStringLiteral("0.000"));
    EXPECT_FALSE(FitVertical(two).ok);                                  // two vertical points
    EXPECT_FALSE(FitVertical(records({a, b, c})).ok);                   // three points on one line
    const auto plane = records({a, b, c, d});
    const VerticalFit v = FitVertical(plane);
    ASSERT_TRUE(v.ok);
    for (const SysRecord& r : plane)
        EXPECT_EQ(FormatFixed(3, static_cast<double>(v.residual(r))), QStringLiteral("0.000")) << r.name().toStdString();
    // Coinciding source points give no similarity.
    EXPECT_FALSE(FitHorizontal(records({a, a})).ok);
}

TEST(LocalizationFits, ManyHorizontalPointsAllTakePart)
{
    // 2000 points of an exact similarity: the ones past the first 999 fit as well.
    QStringList lines = {QStringLiteral("header")};
    for (int i = 0; i < 2000; ++i) {
        const double sn = 1000 + (i % 50) * 7.0, se = 2000 + (i / 50) * 11.0;
        const double dn = sn - 1000, de = se - 2000;
        lines << sysLine(se, sn, 0, 7400000 + 0.6 * dn + 0.8 * de, 5800000 + 0.8 * dn - 0.6 * de, 0, "Y", "N",
                         QString::number(i));
    }
    std::vector<SysRecord> records = ParseSysLines(lines);
    ASSERT_EQ(records.size(), 2000u);
    HorizontalFit fit = FitHorizontal(records);
    ASSERT_TRUE(fit.ok);
    for (size_t i : {0u, 998u, 999u, 1999u})
        EXPECT_EQ(FormatFixed(3, static_cast<double>(fit.residual(records[i]))), QStringLiteral("0.000")) << i;

    // A last point 0.5 m off moves the fit (it takes part), so its own residual is a little
    // smaller than 0.5 m and the others are no longer zero.
    lines << sysLine(2000, 1000, 0, 7400000.5, 5800000, 0, "Y", "N", QStringLiteral("off"));
    records = ParseSysLines(lines);
    fit = FitHorizontal(records);
    ASSERT_TRUE(fit.ok);
    const double off = static_cast<double>(fit.residual(records[2000]));
    EXPECT_GT(off, 0.49);
    EXPECT_LT(off, 0.4999);
    EXPECT_GT(fit.residual(records[0]), 0.0L);
}

TEST(LocalizationReaders, EmptySysFieldsShiftTheTokensAfterThem)
{
    const std::vector<SysRecord> records = ParseSysLines({
        QStringLiteral("header"),
        QStringLiteral("2000.000,1000.000,,7399930.000,5799990.000,129.850,0,0,Y,Y,P1"),
        QStringLiteral(""),
        QStringLiteral(" 1 , 2 , 3 , 4 , 5 , 6 , 7 , 8 , Y , N , P 2 "),
        QStringLiteral("1,2,3,4,5,6,7,,8,Y,Y,P3"),
    });
    ASSERT_EQ(records.size(), 3u);   // the blank line is no record
    // The empty third field is skipped: the target easting is read as token 3, and the
    // use flags and the name move up a place.
    EXPECT_EQ(records[0].token(3), QStringLiteral("7399930.000"));
    EXPECT_EQ(records[0].token(9), QStringLiteral("Y"));
    EXPECT_TRUE(records[0].horizontal());
    EXPECT_FALSE(records[0].vertical());   // token 10 is "P1"
    EXPECT_EQ(records[0].name(), QString());
    EXPECT_TRUE(records[1].horizontal());
    EXPECT_FALSE(records[1].vertical());
    EXPECT_EQ(records[1].name(), QStringLiteral("P 2"));
    EXPECT_EQ(records[1].token(12), QString());
    EXPECT_EQ(records[2].token(8), QStringLiteral("8"));
    EXPECT_TRUE(records[2].horizontal());
    EXPECT_TRUE(records[2].vertical());
    EXPECT_EQ(records[2].name(), QStringLiteral("P3"));
}

TEST(LocalizationReaders, LocPointsInFileOrder)
{
    // No "Localization Points" record; one value written without a blank before "/>"; an
    // unknown value name in the middle; a point that is never closed.
    const std::vector<LocPoint> points = ParseLocLines({
        QStringLiteral("<record id=\"Point 1\">"),
        QStringLiteral("  <value name=\"Lat\" value=\"52.5\"/>"),
        QStringLiteral("  <value name=\"Lat_Error\" value=\"9\" />"),
        QStringLiteral("  <value name=\"Use_Horizontal\" value=\"Yes\" />"),
        QStringLiteral("</record>"),
        QStringLiteral("<value name=\"Lon\" value=\"1\" />"),   // outside a point
        QStringLiteral("  <record id=\"Point 2\">"),
        QStringLiteral("  <value name=\"Lon\" value=\"21.25\" />"),
    });
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0].value(QStringLiteral("Lat")), QStringLiteral("52.5"));
    EXPECT_EQ(points[0].value(QStringLiteral("Use_Horizontal")), QStringLiteral("Yes"));
    EXPECT_EQ(points[0].value(QStringLiteral("Lon")), QString());
    EXPECT_EQ(points[1].value(QStringLiteral("Lon")), QStringLiteral("21.25"));

    // With the record, what stands before it is not a point of the localization.
    const std::vector<LocPoint> after = ParseLocLines({
        QStringLiteral("<record id=\"Point 0\">"),
        QStringLiteral("<record id=\"Localization Points\">"),
        QStringLiteral("<record id=\"Point 1\">"),
        QStringLiteral("<value name=\"Lat\" value=\"1\" />"),
        QStringLiteral("</record>"),
    });
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].value(QStringLiteral("Lat")), QStringLiteral("1"));

    EXPECT_EQ(InfLocName({QStringLiteral("[x]"), QStringLiteral(" loc_name_rtk = C:\\Data\\a b.loc ")}),
              QStringLiteral("C:\\Data\\a b.loc"));
    EXPECT_EQ(InfLocName({QStringLiteral("loc_name=x")}), QString());
}

// Without ".inf" and ".loc" the user is asked once per body; cancelling prints no table,
// a chosen file is used and kept.
TEST(LocalizationReport, AsksForTheLocFileWhenMissing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString raw = dir.filePath(QStringLiteral("j.raw"));
    ASSERT_TRUE(WriteTextLines(raw, {QStringLiteral("GP,PN1")}, TextEncoding::Utf8));
    ASSERT_TRUE(WriteTextLines(dir.filePath(QStringLiteral("j.sys")),
                               {QStringLiteral("h"), sysLine(0, 0, 10, 100, 200, 12, "Y", "Y", QStringLiteral("A")),
                                sysLine(10, 0, 10, 110, 200, 12, "Y", "Y", QStringLiteral("B")),
                                sysLine(20, 0, 10, 120, 200, 12, "N", "Y", QStringLiteral("C"))},
                               TextEncoding::Utf8));
    RecordingPrompts prompts;
    ScopedPrompts guard(&prompts);

    TZidUduReport report;
    EXPECT_TRUE(generate(report, raw).isEmpty());
    EXPECT_EQ(prompts.filesAsked, 1);
    EXPECT_EQ(prompts.lastFilter, QStringLiteral("Pliki lokalizacji (*.loc)|*.loc"));

    prompts.fileAnswer = locPath("site.loc");
    const QStringList out = generate(report, raw);
    EXPECT_EQ(prompts.filesAsked, 2);
    EXPECT_EQ(report.locfp, locPath("site.loc"));
    // Two horizontal points fit exactly; the three vertical ones lie on one line.
    ASSERT_EQ(out.size(), 5);
    EXPECT_TRUE(out[2].startsWith(QLatin1String("A            3D   3657300.296")));
    EXPECT_TRUE(out[2].endsWith(QLatin1String("  0.000   n.d.")));
    EXPECT_TRUE(out[4].endsWith(QLatin1String("  n.d.    n.d.")));

    // The chosen file stays: no question in the next generation.
    generate(report, raw);
    EXPECT_EQ(prompts.filesAsked, 2);

    // Option off: no section at all.
    report.locfp.clear();
    report.Options.CheckBoxUseLOC = false;
    EXPECT_TRUE(generate(report, raw).isEmpty());
    EXPECT_EQ(prompts.filesAsked, 2);
}

// The file chosen for one raw file belongs to it: preparing the same raw file again keeps it
// (no second question), preparing another raw file looks for that file's own ".loc".
TEST(LocalizationReport, ChosenLocFileIsForgottenWithANewRawFile)
{
    QTemporaryDir first, second;
    ASSERT_TRUE(first.isValid() && second.isValid());
    const QStringList rawLines = {QStringLiteral("GP,PN1")};
    const QStringList sys = {QStringLiteral("h"), sysLine(0, 0, 10, 100, 200, 12, "Y", "Y", QStringLiteral("A")),
                             sysLine(10, 0, 10, 110, 200, 12, "Y", "Y", QStringLiteral("B"))};
    const QString rawA = first.filePath(QStringLiteral("a.raw"));
    const QString rawB = second.filePath(QStringLiteral("b.raw"));
    ASSERT_TRUE(WriteTextLines(first.filePath(QStringLiteral("a.sys")), sys, TextEncoding::Utf8));
    ASSERT_TRUE(WriteTextLines(second.filePath(QStringLiteral("b.sys")), sys, TextEncoding::Utf8));
    // b.raw's own localization: two points elsewhere than those of site.loc.
    const QString bLocPath = second.filePath(QStringLiteral("b.loc"));
    ASSERT_TRUE(QFile::copy(locPath("other.loc"), bLocPath));

    RecordingPrompts prompts;
    ScopedPrompts guard(&prompts);
    TZidUduReport report;
    report.Options.RadioButtonCoGeo = true;
    report.Options.RadioButtonCoCarD = false;
    auto rowA = [&] {
        for (const QString& line : std::as_const(report.ReportSL))
            if (line.startsWith(QLatin1String("A ")))
                return line;
        return QString();
    };

    // a.raw has no ".inf" and no "a.loc": the user picks site.loc.
    prompts.fileAnswer = locPath("site.loc");
    PrepareGeneration(report, rawA, rawLines, false);
    ASSERT_TRUE(report.GenerateReport().ok);
    EXPECT_EQ(prompts.filesAsked, 1);
    EXPECT_TRUE(rowA().startsWith(QLatin1String("A            3D   52.2000000  21.0000000  160.850"))) << rowA().toStdString();

    PrepareGeneration(report, rawA, rawLines, false);
    ASSERT_TRUE(report.GenerateReport().ok);
    EXPECT_EQ(prompts.filesAsked, 1);
    EXPECT_EQ(report.locfp, locPath("site.loc"));

    // b.raw: its own b.loc, found beside it without a question.
    prompts.fileAnswer.clear();
    PrepareGeneration(report, rawB, rawLines, false);
    ASSERT_TRUE(report.GenerateReport().ok);
    EXPECT_EQ(prompts.filesAsked, 1);
    EXPECT_EQ(report.locfp, bLocPath);
    EXPECT_TRUE(rowA().startsWith(QLatin1String("A            3D   50.1000000  19.9000000  250.000"))) << rowA().toStdString();
}

// The command line answers the file question with --loc, and cancels it without.
TEST(LocalizationReport, CommandLineLocOption)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString raw = dir.filePath(QStringLiteral("job.rw5"));
    ASSERT_TRUE(QFile::copy(locPath("job.rw5"), raw));
    ASSERT_TRUE(QFile::copy(locPath("job.sys"), dir.filePath(QStringLiteral("job.sys"))));
    auto run = [&](const QStringList& extra) {
        const testsupport::CliRun r = testsupport::RunCli(QStringList{QStringLiteral("report"), raw} + extra);
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        return r.out;
    };
    const QString with = run({QStringLiteral("--loc"), locPath("site.loc")});
    const QStringList expected = fixtureLines("job.txt");
    EXPECT_TRUE(with.contains(expected.join(QLatin1Char('\n')))) << with.toStdString();
    EXPECT_FALSE(run({}).contains(expected.first()));
}

} // namespace
} // namespace trelvio
