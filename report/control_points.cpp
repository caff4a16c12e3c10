// Control measurements: measured points named like a known point plus the suffix, compared
// with the known coordinates.

#include "report/report.h"

#include "common/language.h"
#include "common/numbers.h"

#include <QFileInfo>
#include <QHash>

#include <cmath>

namespace trelvio {

namespace {

// Catalogue files without heights give 0: such a height does not count.
bool KnownHeightCounts(double h)
{
    // A known height of exactly 0 is therefore treated as missing too, and neither its height cell
    // nor the height deviation is printed.
    return h != 0 && HasValue(h);
}

} // namespace

// Collects the rows in MemoAC first, then prints a heading and a header row before those rows only
// if any measured point matched. Each match produces a pair of rows: the known coordinates, then
// the measured ones with their deviations.
void TZidUduReport::GenerateCtrlPtReport()
{
    // Emptied first so rows from an earlier call are not printed again, and so the emptiness test
    // below reflects only this run.
    MemoAC.clear();
    // The table is reloaded only when the path names an existing file; otherwise it keeps whatever
    // it already holds.
    if (!PointsFilePath.isEmpty() && QFileInfo(PointsFilePath).isFile())
        StoredPointsTable.ImportFile(PointsFilePath);

    const int known = StoredPointsTable.Count();
    if (known > 0) {
        const QString suffix = Options.EditCtrlPtSuffix;
        // Known name + suffix -> 1-based positions, in table order.
        QHash<QString, QList<int>> byMeasuredName;
        // Uses 1-based indices. A known name that appears twice keeps both positions, so one
        // measurement is compared with each. For example, with suffix "K", known point "101"
        // matches measured point "101K".
        for (int i = 1; i <= known; ++i) {
            QString nr, code;
            double x, y, h;
            if (StoredPointsTable.GetNrCXYHbyIndex(i, nr, code, x, y, h))
                byMeasuredName[nr + suffix].append(i);
        }
        const int xy = PrecXY();
        const int hp = PrecH();
        const QString srcText = TranslateMsg(QStringLiteral("msgSrcCoord"),
                                             QStringLiteral("współrzędne katalogowe"));
        // In HTML the source note spans four cells, under the four deviation columns of the
        // measured row.
        const QString srcCell = HtmlMode
            ? QStringLiteral("<td colspan=\"4\">(") + srcText + QStringLiteral(")</td>")
            : QStringLiteral(" (") + srcText + QStringLiteral(")");
        // Measured points are taken in sppointlist order, and names with no known counterpart are
        // skipped.
        for (const tsppoint& m : sppointlist) {
            const auto it = byMeasuredName.constFind(m.nr);
            if (it == byMeasuredName.cend())
                continue;
            const bool mHeight = HasValue(m.h);
            for (int idx : *it) {
                QString kName, kCode;
                double kx, ky, kh;
                // The return value is not checked because this index was already accepted while
                // the map was built.
                StoredPointsTable.GetNrCXYHbyIndex(idx, kName, kCode, kx, ky, kh);
                const bool kHeight = KnownHeightCounts(kh);
                MemoAC << RpRow(RpCellText(kName, 13)
                                + RpCellsGrid(FormatFixed(xy, kx), FormatFixed(xy, ky),
                                              kHeight ? FormatFixed(hp, kh) : QString())
                                + srcCell);
                // Deviations are measured minus known. For example, dx 0.025 and dy −0.040 give a
                // horizontal deviation of sqrt(0.000625 + 0.0016) ≈ 0.047.
                const double dx = m.x - kx;
                const double dy = m.y - ky;
                MemoAC << RpRow(RpCellText(m.nr, 13)
                                + RpCellsGrid(FormatFixed(xy, m.x), FormatFixed(xy, m.y),
                                              mHeight ? FormatFixed(hp, m.h) : QString())
                                + RpCell(FormatFixed(xy, dx), -7) + RpCell(FormatFixed(xy, dy), -7)
                                + RpCell(FormatFixed(xy, std::sqrt(dx * dx + dy * dy)), -7)
                                + RpCell(mHeight && kHeight ? FormatFixed(hp, m.h - kh) : QString(),
                                         -7));
            }
        }
    }

    // With no match, nothing is printed at all, not even the heading.
    if (MemoAC.isEmpty())
        return;
    RpAddEmptyLine();
    RpAddLine(TranslateMsg(QStringLiteral("msgRpMsCt"),
                           QStringLiteral("Wykaz współrzędnych płaskich i wysokości z pomiaru "
                                          "kontrolnego")));
    RpAddLine(RpTableBegin()
              + RpRow(RpCell(TranslateMsg(QStringLiteral("msgNr"), QStringLiteral("Nr")), 13)
                      + RpHdrGrid()
                      + RpCell(TranslateMsg(QStringLiteral("msgDevX"), QStringLiteral("odch.x")), 7)
                      + RpCell(TranslateMsg(QStringLiteral("msgDevY"), QStringLiteral("odch.y")), 7)
                      + RpCell(TranslateMsg(QStringLiteral("msgHdev"), QStringLiteral("o.poz.")), 7)
                      + RpCell(TranslateMsg(QStringLiteral("msgDevH"), QStringLiteral("odch.h")),
                               0)));
    // Appended as one block after the header, keeping the known/measured row pairs in order.
    ReportSL.append(MemoAC);
    if (HtmlMode)
        RpAddLine(RpTableEnd());
}

} // namespace trelvio
