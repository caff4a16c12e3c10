/*
 * Builds KML as a list of lines and writes it as UTF-8. A report with a recognised grid system
 * gets up to three folders (bases, measured points, catalogue points) placed by a converter that
 * runs the geodesy transform into the 1992 system. A report without one is placed from the
 * latitudes and longitudes in its sketch records. In both cases a Placer writes each placemark and
 * remembers the last position. documentLines then wraps the folders with the head, a view of that
 * position and the styles.
 */
#include "export/kml_export.h"

#include "common/files.h"
#include "common/language.h"
#include "common/numbers.h"
#include "common/text.h"
#include "geodesy/coordinate_systems.h"
#include "geodesy/projections.h"

#include <algorithm>
#include <exception>

namespace trelvio {

namespace {

QString indent(int n)
{
    return QString(n, QLatin1Char(' '));
}

const char* const kIconBase = "https://maps.google.com/mapfiles/kml/pal4/";

// Each name gets three elements: name_n with the plain icon, name_h scaled to 1.2, and a StyleMap
// called name that pairs them as normal and highlight. Placemarks refer to it as #name.
void styleBlock(QStringList& out, const QString& name, const QString& icon)
{
    const QString href = indent(10) + QStringLiteral("<href>") + QLatin1String(kIconBase) + icon + QStringLiteral("</href>");
    out << indent(4) + QStringLiteral("<Style id=\"%1_n\">").arg(name) << indent(6) + QStringLiteral("<IconStyle>")
        << indent(8) + QStringLiteral("<Icon>") << href << indent(8) + QStringLiteral("</Icon>")
        << indent(6) + QStringLiteral("</IconStyle>") << indent(4) + QStringLiteral("</Style>");
    out << indent(4) + QStringLiteral("<Style id=\"%1_h\">").arg(name) << indent(6) + QStringLiteral("<IconStyle>")
        << indent(8) + QStringLiteral("<scale>1.2</scale>") << indent(8) + QStringLiteral("<Icon>") << href
        << indent(8) + QStringLiteral("</Icon>") << indent(6) + QStringLiteral("</IconStyle>")
        << indent(4) + QStringLiteral("</Style>");
    out << indent(4) + QStringLiteral("<StyleMap id=\"%1\">").arg(name) << indent(6) + QStringLiteral("<Pair>")
        << indent(8) + QStringLiteral("<key>normal</key>")
        << indent(8) + QStringLiteral("<styleUrl>#%1_n</styleUrl>").arg(name) << indent(6) + QStringLiteral("</Pair>")
        << indent(6) + QStringLiteral("<Pair>") << indent(8) + QStringLiteral("<key>highlight</key>")
        << indent(8) + QStringLiteral("<styleUrl>#%1_h</styleUrl>").arg(name) << indent(6) + QStringLiteral("</Pair>")
        << indent(4) + QStringLiteral("</StyleMap>");
}

// lat and lon hold the last placed position, for the next conversion and for the document's view.
// any tells whether any placemark was written.
struct Placer {
    const KmlPointConverter& convert;
    double lat = 0;
    double lon = 0;
    bool any = false;

    void place(QStringList& out, const QString& name, const QString& style, double x, double y)
    {
        // A converter that throws leaves the previous position, which is 0, 0 before the first
        // placemark.
        double la = lat, lo = lon;
        try {
            convert(x, y, la, lo);
        } catch (const std::exception&) {
            // keeps the previous position
        }
        placeAt(out, name, style, la, lo);
    }

    // Writes longitude before latitude, as KML coordinates require, both with six decimals. Only
    // the name goes through XmlText.
    void placeAt(QStringList& out, const QString& name, const QString& style, double la, double lo)
    {
        lat = la;
        lon = lo;
        any = true;
        out << indent(6) + QStringLiteral("<Placemark>") << indent(8) + QStringLiteral("<name>") + XmlText(name) + QStringLiteral("</name>")
            << indent(8) + QStringLiteral("<styleUrl>") + style + QStringLiteral("</styleUrl>")
            << indent(8) + QStringLiteral("<Point>")
            << indent(10) + QStringLiteral("<coordinates>") + FormatFixed(6, lon) + QLatin1Char(',') + FormatFixed(6, lat)
                   + QStringLiteral("</coordinates>")
            << indent(8) + QStringLiteral("</Point>") << indent(6) + QStringLiteral("</Placemark>");
    }
};

void folderBegin(QStringList& out, const QString& title)
{
    out << indent(4) + QStringLiteral("<Folder>") << indent(6) + QStringLiteral("<name>") + XmlText(title) + QStringLiteral("</name>");
}

void folderEnd(QStringList& out)
{
    out << indent(4) + QStringLiteral("</Folder>");
}

QString baseStationsTitle() { return TranslateMsg(QStringLiteral("msgBaseStations"), QStringLiteral("Stacje bazowe")); }
QString measuredPointsTitle() { return TranslateMsg(QStringLiteral("msgMeasuredPoints"), QStringLiteral("Punkty pomierzone")); }

// The document around the folders: head, view of the last placed point, styles, folders, end.
QStringList documentLines(const QString& documentName, const Placer& placer, const QStringList& folders)
{
    QStringList out;
    out << QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")
        << QStringLiteral("<kml xmlns=\"http://www.opengis.net/kml/2.2\"")
        << QStringLiteral("\txmlns:gx=\"http://www.google.com/kml/ext/2.2\">") << indent(2) + QStringLiteral("<Document>")
        << indent(4) + QStringLiteral("<name>") + XmlText(documentName + QStringLiteral(" - Trelvio")) + QStringLiteral("</name>");
    // The view stands before the styles, where the KML 2.2 schema places it, and only when
    // there is a point to look at (an empty longitude is not a valid angle).
    if (placer.any) {
        out << indent(4) + QStringLiteral("<LookAt>")
            << indent(6) + QStringLiteral("<longitude>") + FormatFixed(6, placer.lon) + QStringLiteral("</longitude>")
            << indent(6) + QStringLiteral("<latitude>") + FormatFixed(6, placer.lat) + QStringLiteral("</latitude>")
            << indent(6) + QStringLiteral("<range>1300.000000</range>") << indent(4) + QStringLiteral("</LookAt>");
    }
    // All three styles are written whether used or not. Their ids match the #punkt, #baza and
    // #katalogowy references in the folders.
    styleBlock(out, QStringLiteral("punkt"), QStringLiteral("icon57.png"));
    styleBlock(out, QStringLiteral("baza"), QStringLiteral("icon49.png"));
    styleBlock(out, QStringLiteral("katalogowy"), QStringLiteral("icon48.png"));
    out << folders;
    out << indent(2) + QStringLiteral("</Document>") << QStringLiteral("</kml>");
    return out;
}

} // namespace

QStringList KmlDocumentLines(const TZidUduReport& report, const QString& documentName,
                             const KmlPointConverter& convert)
{
    // The folders are built before the document, because its view needs the placer's last
    // position.
    Placer placer{convert};
    QStringList folders;

    // A folder appears only when its list has entries. An empty report gives a document with
    // styles but no folders and no view.
    if (!report.WinkalkBases.empty()) {
        folderBegin(folders, baseStationsTitle());
        for (const WinkalkBase& b : report.WinkalkBases)
            placer.place(folders, b.name, QStringLiteral("#baza"), b.x, b.y);
        folderEnd(folders);
    }
    if (!report.sppointlist.empty()) {
        folderBegin(folders, measuredPointsTitle());
        for (const tsppoint& p : report.sppointlist)
            placer.place(folders, p.nr, QStringLiteral("#punkt"), p.x, p.y);
        folderEnd(folders);
    }
    if (report.StoredPointsTable.Count() > 0) {
        folderBegin(folders, TranslateMsg(QStringLiteral("msgSrcCoord"), QStringLiteral("Punkty katalogowe")));
        for (const TGeoPointGNSS& p : report.StoredPointsTable.PointList)
            placer.place(folders, p.name, QStringLiteral("#katalogowy"), p.x, p.y);
        folderEnd(folders);
    }
    return documentLines(documentName, placer, folders);
}

QStringList KmlGeographicDocumentLines(const TZidUduReport& report, const QString& documentName, int& leftOut)
{
    // placeAt never calls the converter, so an empty std::function is enough.
    const KmlPointConverter none;
    Placer placer{none};
    QStringList folders;
    const SketchData& s = report.Sketch;
    const bool bases = std::any_of(s.bases.begin(), s.bases.end(), [](const SketchBase& b) { return b.hasGeo; });
    if (bases) {
        folderBegin(folders, baseStationsTitle());
        for (const SketchBase& b : s.bases)
            if (b.hasGeo)
                placer.placeAt(folders, b.name, QStringLiteral("#baza"), b.lat, b.lon);
        folderEnd(folders);
    }
    // Catalogue points are never placed here, so all of them count as left out. Each sketch point
    // without geographic coordinates adds one below.
    leftOut = report.StoredPointsTable.Count();
    const bool points = std::any_of(s.points.begin(), s.points.end(), [](const SketchPoint& p) { return p.hasGeo; });
    // The folder is opened only if some point has coordinates. The loop below runs either way, so
    // it can count the rest.
    if (points)
        folderBegin(folders, measuredPointsTitle());
    for (const SketchPoint& p : s.points) {
        if (p.hasGeo)
            placer.placeAt(folders, p.name, QStringLiteral("#punkt"), p.lat, p.lon);
        else
            ++leftOut;
    }
    if (points)
        folderEnd(folders);
    return documentLines(documentName, placer, folders);
}

bool ExportKML(const TZidUduReport& report, const QString& KmlPath, QString* error, int* leftOut)
{
    const QString cs = report.RecognizedCS;
    if (leftOut)
        *leftOut = 0;
    // An empty or "*" system means no grid system is known, so the records' own coordinates are
    // used.
    if (cs.isEmpty() || cs == QLatin1String("*")) {
        int missing = 0;
        const QStringList lines =
            KmlGeographicDocumentLines(report, FileNameNoExt(report.Context.RawFilePath), missing);
        if (leftOut)
            *leftOut = missing;
        return WriteTextLines(KmlPath, lines, TextEncoding::Utf8, QStringLiteral("\r\n"), error);
    }
    // The export's own slots: selecting its systems leaves the report's and the process's alone.
    GeodesyState systems;
    // The scope lives until the return, so the selections still hold while KmlDocumentLines calls
    // the converter.
    GeodesyScope scope(systems);
    try {
        // A selection that returns false ends the export without a file and without a message.
        if (!SelectSourceSystem(cs, true) || !SelectTargetSystem(QStringLiteral("1992"), false))
            return false;
    } catch (const std::exception& e) {
        // Only a thrown error fills error, converted from e.what() in the local 8-bit encoding.
        if (error)
            *error = QString::fromLocal8Bit(e.what());
        return false;
    }
    // The position is read from Geodesy() after TransformCoordinates, so the call must come first.
    // A throw is caught in Placer::place.
    const KmlPointConverter convert = [](double x, double y, double& lat, double& lon) {
        TransformCoordinates(x, y);
        lat = Geodesy().LastLatitude;
        lon = Geodesy().LastLongitude;
    };
    const QStringList lines = KmlDocumentLines(report, FileNameNoExt(report.Context.RawFilePath), convert);
    return WriteTextLines(KmlPath, lines, TextEncoding::Utf8, QStringLiteral("\r\n"), error);
}

} // namespace trelvio
