#pragma once
// KML 2.2 document of the last generation: base stations, measured points and catalogue
// points as placemarks in three folders, positioned by converting their grid coordinates.

#include "report/report.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace trelvio {

// Latitude and longitude (degrees) of a grid point (northing x, easting y). May throw; the
// point then keeps the position of the previous conversion.
using KmlPointConverter = std::function<void(double x, double y, double& lat, double& lon)>;

// The document's lines (without line ends). documentName is the raw file's name without
// folder and extension.
QStringList KmlDocumentLines(const TZidUduReport& report, const QString& documentName,
                             const KmlPointConverter& convert);

// Without a recognised grid system: the bases and GNSS points at the WGS 84 latitude and
// longitude of their own records. Points that have none (total-station and computed points,
// catalogue points) are left out; leftOut receives how many.
QStringList KmlGeographicDocumentLines(const TZidUduReport& report, const QString& documentName, int& leftOut);

// Selects the report's recognised system as source (with the 1965 correction) and "1992" as
// target, then writes the document as UTF-8 with CR LF line ends; a report without a
// recognised system is written from the records' own latitudes and longitudes, leftOut
// receiving the number of points left out for want of one. False without a file when the
// recognised system cannot be selected (error stays empty); false with a message naming the
// file when it cannot be written.
bool ExportKML(const TZidUduReport& report, const QString& KmlPath, QString* error = nullptr, int* leftOut = nullptr);

} // namespace trelvio
