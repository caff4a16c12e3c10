#pragma once
// Measured points of the last generation as a coordinate file in one of five layouts.

#include "report/report.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace trelvio {

// Layouts, numbered as the save dialog's file types:
// 1 "Nr X Y H", 2 "Nr X Y H Kod", 3 "Nr X Y H Mp Mh", 4 "Nr X Y H Mp Mh Kod" (blank-separated),
// 5 "Nr X Y H Mp Mh Kod" tab-separated. Any other number means layout 1.
int NormalizedPointLayout(int layout);

// The save dialog's file types, in layout order ("description|*.txt" each).
QStringList MeasuredPointFileTypes();

// One line per point, in list order.
QStringList MeasuredPointLines(const std::vector<tsppoint>& points, int layout, int precXY, int precH);

// Writes the lines with CR LF line ends, replacing the file; an empty list gives an empty
// file. False with a message naming the file when it cannot be written.
bool ExportMeasuredPoints(const QString& path, const std::vector<tsppoint>& points, int layout, int precXY,
                          int precH, QString* error = nullptr);

} // namespace trelvio
