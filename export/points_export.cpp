/*
 * Writes measured points as text lines, one per point, in one of five layouts. A layout number is
 * normalised first, and it then decides the fields, the handling of missing heights, and the
 * separator.
 */
#include "export/points_export.h"

#include "common/files.h"
#include "common/language.h"
#include "common/numbers.h"

namespace trelvio {

int NormalizedPointLayout(int layout)
{
    // 0, 6 or -1 all become 1.
    return layout >= 2 && layout <= 5 ? layout : 1;
}

QStringList MeasuredPointFileTypes()
{
    const QString t = TranslateMsg(QStringLiteral("msgTextFiles"), QStringLiteral("Pliki tekstowe"));
    const QString n = TranslateMsg(QStringLiteral("msgNr"), QStringLiteral("Nr"));
    const QString k = TranslateMsg(QStringLiteral("msgCode"), QStringLiteral("Kod"));
    const QString tt = TranslateMsg(QStringLiteral("msgTextFilesWtab"), QStringLiteral("Pliki tekstowe z tabulacją"));
    const QString pattern = QStringLiteral("|*.txt");
    return {t + QLatin1Char(' ') + n + QStringLiteral(" X Y H (*.txt)") + pattern,
            t + QLatin1Char(' ') + n + QStringLiteral(" X Y H ") + k + QStringLiteral(" (*.txt)") + pattern,
            t + QLatin1Char(' ') + n + QStringLiteral(" X Y H Mp Mh (*.txt)") + pattern,
            t + QLatin1Char(' ') + n + QStringLiteral(" X Y H Mp Mh ") + k + QStringLiteral(" (*.txt)") + pattern,
            tt + QLatin1Char(' ') + n + QStringLiteral(" X Y H Mp Mh ") + k + QStringLiteral(" (*.txt)") + pattern};
}

QStringList MeasuredPointLines(const std::vector<tsppoint>& points, int layout, int precXY, int precH)
{
    layout = NormalizedPointLayout(layout);
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(points.size()));
    for (const tsppoint& p : points) {
        const bool hasH = HasValue(p.h);
        QStringList f{p.nr, FormatFixed(precXY, p.x), FormatFixed(precXY, p.y)};
        // Layouts 1 and 5 leave a missing height as an empty field, while 2 to 4 write 0.
        if (layout == 1 || layout == 5)
            f << (hasH ? FormatFixed(precH, p.h) : QString());
        else
            f << FormatFixed(precH, hasH ? p.h : 0.0);
        if (layout >= 3) {
            // Errors get one decimal more than their values: with precXY 3, mp has 4.
            f << FormatFixed(precXY + 1, p.mp);
            if (layout == 5)
                f << (hasH ? FormatFixed(precH + 1, p.mh) : QString());
            else
                f << FormatFixed(precH + 1, hasH ? p.mh : 0.0);
        }
        // Layouts 2, 4 and 5 end the line with the code.
        if (layout == 2 || layout >= 4)
            f << p.kod;
        // For example, layout 2 with precisions 2 and no height gives "P1 10.00 20.00 0.00 K".
        lines.append(f.join(layout == 5 ? QLatin1Char('\t') : QLatin1Char(' ')));
    }
    return lines;
}

bool ExportMeasuredPoints(const QString& path, const std::vector<tsppoint>& points, int layout, int precXY,
                          int precH, QString* error)
{
    return WriteTextLines(path, MeasuredPointLines(points, layout, precXY, precH), TextEncoding::Utf8,
                          QStringLiteral("\r\n"), error);
}

} // namespace trelvio
