#pragma once
// Base stations and GNSS vectors of the last generation for the Winkalk network adjustment:
// the side collections exactly as the report engine filled them.

#include "report/report.h"

#include <QString>

namespace trelvio {

// The save dialog's filter of both commands.
QString WinkalkFileFilter();

// MemoWinkalkBP: base name, northing, easting; each base once, in order of first use.
bool ExportBaseStations(const TZidUduReport& report, const QString& path, QString* error = nullptr);
// MemoWinkalk: base name, point name, dx, dy, RMS north, RMS east.
bool ExportWinkalkVectors(const TZidUduReport& report, const QString& path, QString* error = nullptr);

} // namespace trelvio
