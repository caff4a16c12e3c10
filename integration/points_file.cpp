/*
 * Formats points as text lines, either as UTF-8 bytes ending in CR LF held in memory for the
 * upload or as a file for the viewer. Both outputs go through PointsFileLines, so they match.
 */
#include "integration/points_file.h"

#include "common/files.h"
#include "common/numbers.h"

namespace trelvio {

QStringList PointsFileLines(const std::vector<tsppoint>& points, int precXY, int precH)
{
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(points.size()));
    const QChar blank = QLatin1Char(' ');
    for (const tsppoint& p : points)
        lines.append(p.nr + blank + FormatFixed(precXY, p.x) + blank + FormatFixed(precXY, p.y)
                     + blank + FormatFixed(precH, p.h) + blank + p.kod);
    return lines;
}

QByteArray PointsFileBytes(const std::vector<tsppoint>& points, int precXY, int precH)
{
    QByteArray bytes;
    for (const QString& line : PointsFileLines(points, precXY, precH))
        bytes += EncodeText(line, TextEncoding::Utf8) + "\r\n";
    return bytes;
}

bool WritePointsFile(const QString& path, const std::vector<tsppoint>& points, int precXY,
                     int precH, QString* error)
{
    return WriteTextLines(path, PointsFileLines(points, precXY, precH), TextEncoding::Utf8,
                          QStringLiteral("\r\n"), error);
}

} // namespace trelvio
