#pragma once
// The measured points as a plain text file for the cloud upload and the point viewer.

#include "report/report.h"

#include <QByteArray>
#include <QStringList>

#include <vector>

namespace trelvio {

// One line per point in list order: nr, x and y with precXY decimals, h with precH decimals,
// kod, separated by single blanks. A point without height keeps its stored 1e20.
QStringList PointsFileLines(const std::vector<tsppoint>& points, int precXY, int precH);
// The lines in the locale's encoding (UTF-8), each ended by CR LF.
QByteArray PointsFileBytes(const std::vector<tsppoint>& points, int precXY, int precH);
// Writes PointsFileBytes to path, replacing it. False with a message naming the file.
bool WritePointsFile(const QString& path, const std::vector<tsppoint>& points, int precXY,
                     int precH, QString* error = nullptr);

} // namespace trelvio
