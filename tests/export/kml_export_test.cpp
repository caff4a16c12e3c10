/*
 * Checks that KmlDocumentLines turns a report's base stations, measured points and catalogue
 * points into exact KML text lines, with fakeConvert doing the grid-to-geographic step. The
 * helpers rebuild the expected output piece by piece. head gives the XML prologue and document
 * name. An optional LookAt block follows, then styles gives the three icon style sets, then one
 * Folder per non-empty point group in the order bases, measured, catalogue, then tail. Comparing
 * whole line lists pins order, indentation and number formatting at once.
 */
#include "export/kml_export.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <stdexcept>

using namespace trelvio;

namespace {

// Stand-in for the coordinate module: degrees are kilometres of the grid.
void fakeConvert(double x, double y, double& lat, double& lon)
{
    // A negative x makes the conversion throw, which lets a test check how the export carries on
    // after a failed point.
    if (x < 0)
        throw std::runtime_error("outside");
    // Dividing by 1000 keeps results readable: x 52123.4567891 becomes latitude 52.1234567891,
    // written by the export as 52.123457 with six decimals.
    lat = x / 1000;
    lon = y / 1000;
}

// Only the number and grid coordinates are set; every other field keeps its default.
tsppoint pt(const char* nr, double x, double y)
{
    tsppoint p;
    p.nr = QString::fromUtf8(nr);
    p.x = x;
    p.y = y;
    return p;
}

// Each style name yields a normal style with suffix _n, a highlight style with suffix _h that only
// adds a 1.2 icon scale, and a StyleMap under the plain name that binds the two by key; both
// styles reuse the same href line.
QStringList styleLines(const char* name, const char* icon)
{
    const QString n = QString::fromUtf8(name);
    const QString href = QStringLiteral("          <href>https://maps.google.com/mapfiles/kml/pal4/%1</href>").arg(QString::fromUtf8(icon));
    return {QStringLiteral("    <Style id=\"%1_n\">").arg(n), QStringLiteral("      <IconStyle>"), QStringLiteral("        <Icon>"),
            href, QStringLiteral("        </Icon>"), QStringLiteral("      </IconStyle>"), QStringLiteral("    </Style>"),
            QStringLiteral("    <Style id=\"%1_h\">").arg(n), QStringLiteral("      <IconStyle>"),
            QStringLiteral("        <scale>1.2</scale>"), QStringLiteral("        <Icon>"), href, QStringLiteral("        </Icon>"),
            QStringLiteral("      </IconStyle>"), QStringLiteral("    </Style>"), QStringLiteral("    <StyleMap id=\"%1\">").arg(n),
            QStringLiteral("      <Pair>"), QStringLiteral("        <key>normal</key>"),
            QStringLiteral("        <styleUrl>#%1_n</styleUrl>").arg(n), QStringLiteral("      </Pair>"), QStringLiteral("      <Pair>"),
            QStringLiteral("        <key>highlight</key>"), QStringLiteral("        <styleUrl>#%1_h</styleUrl>").arg(n),
            QStringLiteral("      </Pair>"), QStringLiteral("    </StyleMap>")};
}

// Always five lines whatever the name, so tests can skip it with head("").size(); the name goes in
// as given, so callers pass it already XML-escaped.
QStringList head(const char* docName)
{
    return {QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"), QStringLiteral("<kml xmlns=\"http://www.opengis.net/kml/2.2\""),
            QStringLiteral("\txmlns:gx=\"http://www.google.com/kml/ext/2.2\">"), QStringLiteral("  <Document>"),
            QStringLiteral("    <name>%1</name>").arg(QString::fromUtf8(docName))};
}

QStringList styles()
{
    // The export must write the three style sets in this order.
    return styleLines("punkt", "icon57.png") + styleLines("baza", "icon49.png") + styleLines("katalogowy", "icon48.png");
}

// The coordinates arrive as one ready string in longitude,latitude order, the order KML uses.
QStringList placemark(const char* name, const char* style, const char* lonLat)
{
    return {QStringLiteral("      <Placemark>"), QStringLiteral("        <name>%1</name>").arg(QString::fromUtf8(name)),
            QStringLiteral("        <styleUrl>%1</styleUrl>").arg(QString::fromUtf8(style)), QStringLiteral("        <Point>"),
            QStringLiteral("          <coordinates>%1</coordinates>").arg(QString::fromUtf8(lonLat)),
            QStringLiteral("        </Point>"), QStringLiteral("      </Placemark>")};
}

QStringList tail()
{
    return {QStringLiteral("  </Document>"), QStringLiteral("</kml>")};
}

} // namespace

// With only measured points, the LookAt block sits between the head and the styles and aims at the
// last point: 50000/20000.5 gives latitude 50.000000 and longitude 20.000500, with a fixed range
// of 1300.
TEST(KmlExport, MeasuredPointsOnlyGiveOneFolderAndLookAtTheLast)
{
    TZidUduReport report;
    report.sppointlist = {pt("A&B", 52123.4567891, 21001.0), pt("<2>", 50000.0, 20000.5)};
    // The document name is the job name with a fixed suffix, and point names are XML-escaped: &
    // becomes &amp;, < and > become &lt; and &gt;.
    const QStringList expected =
        head("job - Trelvio")
        + QStringList{QStringLiteral("    <LookAt>"), QStringLiteral("      <longitude>20.000500</longitude>"),
                      QStringLiteral("      <latitude>50.000000</latitude>"), QStringLiteral("      <range>1300.000000</range>"),
                      QStringLiteral("    </LookAt>")}
        + styles() + QStringList{QStringLiteral("    <Folder>"), QStringLiteral("      <name>Punkty pomierzone</name>")}
        + placemark("A&amp;B", "#punkt", "21.001000,52.123457") + placemark("&lt;2&gt;", "#punkt", "20.000500,50.000000")
        + QStringList{QStringLiteral("    </Folder>")} + tail();
    EXPECT_EQ(KmlDocumentLines(report, QStringLiteral("job"), fakeConvert), expected);
}

// An empty report gives no LookAt and no folders, yet the styles are still written, and the job
// name itself is escaped too.
TEST(KmlExport, NoPointsGiveStylesOnly)
{
    TZidUduReport report;
    EXPECT_EQ(KmlDocumentLines(report, QStringLiteral("a&b"), fakeConvert), head("a&amp;b - Trelvio") + styles() + tail());
}

TEST(KmlExport, ThreeFoldersInOrderAndFailedConversionKeepsThePreviousPosition)
{
    TZidUduReport report;
    // A base name with a blank stays whole: the export reads the typed base list.
    report.WinkalkBases = {WinkalkBase{QStringLiteral("BASE 1"), 51000.0, 19000.0}};
    report.sppointlist = {pt("P", -1.0, 5.0)};   // the conversion throws
    TGeoPointGNSS cat;
    cat.name = QStringLiteral("K1");
    cat.x = 53000.0;
    cat.y = 18000.0;
    report.StoredPointsTable.PointList.push_back(cat);
    const QStringList lines = KmlDocumentLines(report, QStringLiteral("job"), fakeConvert);
    // Skips the five head lines, the five LookAt lines and all style lines, so only the folders
    // and the tail are compared.
    const QStringList body = lines.mid(head("").size() + 5 + styles().size());
    // Point P fails to convert and is placed at the last position converted before it, the base's
    // 19.000000,51.000000, instead of being dropped.
    const QStringList expected =
        QStringList{QStringLiteral("    <Folder>"), QStringLiteral("      <name>Stacje bazowe</name>")}
        + placemark("BASE 1", "#baza", "19.000000,51.000000") + QStringList{QStringLiteral("    </Folder>")}
        + QStringList{QStringLiteral("    <Folder>"), QStringLiteral("      <name>Punkty pomierzone</name>")}
        + placemark("P", "#punkt", "19.000000,51.000000") + QStringList{QStringLiteral("    </Folder>")}
        + QStringList{QStringLiteral("    <Folder>"), QStringLiteral("      <name>Punkty katalogowe</name>")}
        + placemark("K1", "#katalogowy", "18.000000,53.000000") + QStringList{QStringLiteral("    </Folder>")} + tail();
    EXPECT_EQ(body, expected);
    // Index head size + 1 is the LookAt longitude; it follows K1, the last point converted, so the
    // LookAt aims at the last point across all folders.
    EXPECT_EQ(lines[head("").size() + 1], QStringLiteral("      <longitude>18.000000</longitude>"));
}

TEST(KmlExport, ControlCharactersInNamesAreDropped)
{
    TZidUduReport report;
    // The literal is split so the hex escape ends after 01; written together, \x01b would be read
    // as one longer escape.
    report.sppointlist = {pt("a\x01" "b\"c", 1000.0, 1000.0)};
    const QStringList lines = KmlDocumentLines(report, QStringLiteral("job"), fakeConvert);
    // The control byte is removed rather than escaped, while the double quote becomes &quot;.
    EXPECT_TRUE(lines.contains(QStringLiteral("        <name>ab&quot;c</name>")));
}
