#include "common/files.h"
#include "common/workflow.h"
#include "report/report.h"
#include "report/sketch.h"

#include <QFile>
#include <QMap>
#include <QPointF>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace trelvio {
namespace {

const QString kMixed = QStringLiteral(TRELVIO_TEST_DATA "/report/sketch/mixed.rw5");

// What a drawing holds, read back with an XML parser: every mark by class with its name (the
// <title>) and the position of its label, and the lines by colour.
struct Drawing {
    bool wellFormed = false;
    QString error;
    QMap<QString, QPointF> points;     // class "pt ...": name -> label position
    QMap<QString, QString> pointKind;  // name -> "gnss", "shot", "computed"
    int marks = 0;
    QMap<QString, QPointF> bases, stations;
    int backsightLines = 0, vectorLines = 0;
};

Drawing readDrawing(const QStringList& svg)
{
    Drawing d;
    QXmlStreamReader xml(svg.join(QLatin1Char('\n')));
    QString groupClass, title;
    bool inTitle = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto a = xml.attributes();
            if (xml.name() == QLatin1String("g")) {
                groupClass = a.value(QLatin1String("class")).toString();
                title.clear();
            } else if (xml.name() == QLatin1String("title")) {
                inTitle = true;
            } else if (xml.name() == QLatin1String("line") && groupClass.isEmpty()) {
                const QString stroke = a.value(QLatin1String("stroke")).toString();
                d.backsightLines += stroke == QLatin1String("#b00000");
                d.vectorLines += stroke == QLatin1String("#b8b8b8");
            } else if (xml.name() == QLatin1String("text") && !title.isEmpty()) {
                const QPointF at(a.value(QLatin1String("x")).toDouble(), a.value(QLatin1String("y")).toDouble());
                if (groupClass.startsWith(QLatin1String("pt "))) {
                    ++d.marks;
                    d.points[title] = at;
                    d.pointKind[title] = groupClass.mid(3);
                } else if (groupClass == QLatin1String("base")) {
                    d.bases[title] = at;
                } else if (groupClass == QLatin1String("station")) {
                    d.stations[title] = at;
                }
            }
        } else if (xml.isCharacters() && inTitle) {
            title += xml.text();
        } else if (xml.isEndElement()) {
            if (xml.name() == QLatin1String("title"))
                inTitle = false;
            else if (xml.name() == QLatin1String("g"))
                groupClass.clear();
        }
    }
    d.wellFormed = !xml.hasError();
    d.error = xml.errorString();
    return d;
}

// xmllint's verdict on a file, when the tool is installed.
void expectXmllintAccepts(const QString& path)
{
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (xmllint.isEmpty())
        return;
    QProcess p;
    p.start(xmllint, {QStringLiteral("--noout"), path});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
}

void generate(TZidUduReport& report, bool html)
{
    ResetWorkflow();
    ASSERT_TRUE(ReadTextLines(kMixed, report.RawFileSL));
    report.Context.RawFilePath = kMixed;
    report.HtmlMode = html;
    report.MemoReportTemplate = {QStringLiteral("$SKETCH"), QStringLiteral("$REPORT")};
    ASSERT_TRUE(report.GenerateReport());
}

// The job: base B&1 (52°12'00" N, 21°00'00" E); GNSS points G<1> at (1100, 1000) and G2 at
// (1100, 1056.975), 3" north and 3"/3" north-east of it; station 100 at (1000, 1000) sighting
// G<1>, side shots 30 (1000, 1010) and 31 (1050, 1000), computed point 40 (1020, 1005).
TEST(Sketch, PlanOfAMixedJobInTheGridNorthUp)
{
    TZidUduReport report;
    generate(report, true);
    qsizetype begin = 0;
    while (begin < report.ReportSL.size() && !report.ReportSL[begin].startsWith(QLatin1String("<svg ")))
        ++begin;
    const qsizetype end = report.ReportSL.indexOf(QStringLiteral("</svg>"));
    ASSERT_GT(end, begin);
    const Drawing d = readDrawing(report.ReportSL.mid(begin, end - begin + 1));
    ASSERT_TRUE(d.wellFormed) << d.error.toStdString();

    // One mark per point, names unescaped by the parser as the raw file has them.
    EXPECT_EQ(d.marks, static_cast<int>(report.sppointlist.size()));
    EXPECT_EQ(d.marks, 5);
    EXPECT_EQ(d.pointKind.value(QStringLiteral("G<1>")), QStringLiteral("gnss"));
    EXPECT_EQ(d.pointKind.value(QStringLiteral("30")), QStringLiteral("shot"));
    EXPECT_EQ(d.pointKind.value(QStringLiteral("40")), QStringLiteral("computed"));
    EXPECT_EQ(d.bases.keys(), QStringList{QStringLiteral("B&1")});
    EXPECT_EQ(d.stations.keys(), QStringList{QStringLiteral("100")});
    EXPECT_EQ(d.backsightLines, 1);
    EXPECT_EQ(d.vectorLines, 2);

    // North up, east right, one scale: 31 is 50 m north of 30 and 10 m west of it.
    const QPointF p30 = d.points.value(QStringLiteral("30")), p31 = d.points.value(QStringLiteral("31"));
    const double scale = (p30.y() - p31.y()) / 50;
    ASSERT_GT(scale, 0);
    EXPECT_NEAR(p30.x() - p31.x(), 10 * scale, 0.15);
    const QPointF g1 = d.points.value(QStringLiteral("G<1>")), g2 = d.points.value(QStringLiteral("G2"));
    EXPECT_NEAR(g1.x(), p31.x(), 0.1);                  // same easting
    EXPECT_NEAR(g2.x() - g1.x(), 56.975 * scale, 0.15);
    EXPECT_NEAR(g2.y(), g1.y(), 0.1);
    const QPointF p40 = d.points.value(QStringLiteral("40"));
    EXPECT_NEAR(p40.x() - p31.x(), 5 * scale, 0.15);
    EXPECT_NEAR(p30.y() - p40.y(), 20 * scale, 0.15);

    // The base has no grid position of its own: placed from the GNSS points' latitudes and
    // longitudes. GRS80 geodesic G<1> -> base (PROJ geod -I): 92.726 m, azimuth 180, so the
    // base is at (1007.274, 1000.000). Base and station labels stand at the same offset.
    const QPointF base = d.bases.value(QStringLiteral("B&1")), station = d.stations.value(QStringLiteral("100"));
    EXPECT_NEAR(base.x(), station.x(), 0.15);
    EXPECT_NEAR(station.y() - base.y(), 7.274 * scale, 0.15);
    ASSERT_EQ(report.Sketch.bases.size(), 1u);
    EXPECT_NEAR(report.Sketch.bases[0].x, 1007.274, 0.01);
    EXPECT_NEAR(report.Sketch.bases[0].y, 1000.000, 0.01);
}

// A text report names the drawing; the drawing itself is a standalone SVG file.
TEST(Sketch, TextReportNamesTheFileBesideIt)
{
    TZidUduReport report;
    generate(report, false);
    EXPECT_EQ(report.ReportSL.value(0), QStringLiteral("Szkic sytuacyjny: mixed.svg"));
    EXPECT_EQ(report.SketchFile, PathNoExt(kMixed) + QStringLiteral(".svg"));
    ASSERT_FALSE(report.SketchSvgLines.isEmpty());
    EXPECT_EQ(report.SketchSvgLines.first(), QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("mixed.svg"));
    ASSERT_TRUE(WriteTextLines(path, report.SketchSvgLines, TextEncoding::Utf8));
    expectXmllintAccepts(path);
    EXPECT_EQ(readDrawing(report.SketchSvgLines).marks, 5);

    // Where the caller asks for it.
    report.SketchPath = dir.filePath(QStringLiteral("out.svg"));
    ASSERT_TRUE(report.GenerateReport());
    EXPECT_EQ(report.ReportSL.value(0), QStringLiteral("Szkic sytuacyjny: out.svg"));
    EXPECT_EQ(report.SketchFile, report.SketchPath);
}

// Names and codes are text from the field: nothing in them may become markup.
TEST(Sketch, EveryNameIsEscaped)
{
    SketchData data;
    data.points.push_back({SketchPoint::Kind::Gnss, QStringLiteral("<svg onload=\"x\">&amp;"), QStringLiteral("a\"b<c"),
                           true, 0, 0, false, 0, 0});
    data.points.push_back({SketchPoint::Kind::SideShot, QStringLiteral("ctl\x01" "char"), QString(), true, 10, 10, false, 0, 0});
    data.bases.push_back({QStringLiteral("B</text>"), false, 0, 0, true, 5, 5});
    data.stations.push_back({QStringLiteral("S&S"), 2, 2, QStringLiteral("x"), true, 0, 0});
    const QStringList svg = SketchSvg(data, QStringLiteral("job <1>"), true);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("e.svg"));
    ASSERT_TRUE(WriteTextLines(path, svg, TextEncoding::Utf8));
    expectXmllintAccepts(path);
    const Drawing d = readDrawing(svg);
    ASSERT_TRUE(d.wellFormed) << d.error.toStdString();
    EXPECT_TRUE(d.points.contains(QStringLiteral("<svg onload=\"x\">&amp;")));
    EXPECT_TRUE(d.points.contains(QStringLiteral("ctlchar")));   // XML cannot carry U+0001
    EXPECT_TRUE(d.bases.contains(QStringLiteral("B</text>")));
    EXPECT_TRUE(d.stations.contains(QStringLiteral("S&S")));
    EXPECT_EQ(svg.join(QString()).count(QStringLiteral("<svg ")), 1);
}

// Nothing to draw still gives a valid drawing; one point alone is centred on a 1 m plan.
TEST(Sketch, EmptyAndSinglePointJobs)
{
    EXPECT_TRUE(readDrawing(SketchSvg(SketchData{}, QStringLiteral("empty"), true)).wellFormed);
    SketchData one;
    one.points.push_back({SketchPoint::Kind::Gnss, QStringLiteral("P"), QString(), true, 5e6, 7e6, false, 0, 0});
    const Drawing d = readDrawing(SketchSvg(one, QStringLiteral("one"), true));
    EXPECT_TRUE(d.wellFormed);
    EXPECT_EQ(d.marks, 1);
}

} // namespace
} // namespace trelvio
