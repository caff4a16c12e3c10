/*
 * Turns the quality window's control values into thresholds and applies them to the quality rows
 * of the last generated report. GetCriteria builds the thresholds and their description.
 * QualityControlFindNext is called repeatedly from one past the previous hit to collect the
 * failing rows in order, and GenerateQualityReport assembles their names into a CR LF text.
 * RegenerateWithoutFailingPoints installs the same thresholds as the report's filter for one
 * generation.
 */
#include "quality/quality_control.h"

#include "common/language.h"
#include "common/numbers.h"
#include "report/quality_filter.h"
#include "report/report.h"

#include <algorithm>

namespace trelvio {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Tested exactly as the report filter tests a point.
bool rowFails(const QualityRow& row, const QualityCriteria& c)
{
    return FailsQualityFilter(c.filter(), row.pdop, row.rms2d, row.rms1d, row.satellites);
}

} // namespace

QString ValEditText(double value, int decimals)
{
    // With 3 decimals, 0.03 becomes 0.030 and then 0,030.
    QString t = FormatFixed(decimals, value);
    const qsizetype dot = t.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        t[dot] = QLatin1Char(',');
    return t;
}

int ClampSatCount(int value)
{
    return std::clamp(value, 1, 999);
}

QualityCriteria GetCriteria(const QualityControls& controls)
{
    QualityCriteria c;
    if (controls.CheckBoxRMS2D) {
        c.Desc += QStringLiteral(", RMS2D<=") + controls.ValEditRMS2D;
        c.maxRH = static_cast<double>(ParseFloat(controls.ValEditRMS2D));
    }
    if (controls.CheckBoxRMS1D) {
        c.Desc += QStringLiteral(", RMS1D<=") + controls.ValEditRMS1D;
        c.maxRV = static_cast<double>(ParseFloat(controls.ValEditRMS1D));
    }
    if (controls.CheckBoxPDOP) {
        c.Desc += QStringLiteral(", PDOP<=") + controls.ValEditPDOP;
        c.maxPD = static_cast<double>(ParseFloat(controls.ValEditPDOP));
    }
    if (controls.CheckBoxSAT) {
        // Out-of-range counts are clamped, so 0 becomes 1, and the clamped value goes into both
        // the description and minSAT.
        const int sats = ClampSatCount(controls.SpinEditSAT);
        c.Desc += QStringLiteral(", ") + TranslateMsg(QStringLiteral("msgSatCount"), QStringLiteral("Liczba satelitów"))
                  + QStringLiteral(">=") + QString::number(sats);
        c.minSAT = sats;
    }
    // Each ticked criterion adds a part starting with a comma; dropping the first character leaves
    // " RMS2D<=0,030, PDOP<=4,000" with its leading blank.
    if (!c.Desc.isEmpty())
        c.Desc.remove(0, 1);
    return c;
}

int QualityControlFindNext(const std::vector<QualityRow>& rows, int rplineoffset, int startLine,
                           const QualityCriteria& criteria, QString& PN, int& RpLine)
{
    // A negative startLine searches from the first row.
    for (size_t i = static_cast<size_t>(std::max(startLine, 0)); i < rows.size(); ++i) {
        if (!rowFails(rows[i], criteria))
            continue;
        PN = rows[i].name;
        RpLine = rows[i].reportLine + rplineoffset - 2;
        return static_cast<int>(i);
    }
    return -1;
}

QualityReport GenerateQualityReport(const TZidUduReport& report, const QualityControls& controls)
{
    QualityReport r;
    QString& t = r.text;
    t += TranslateMsg(QStringLiteral("msgQualityRep"), QStringLiteral("Raport z kontroli jakości")) + kCrLf;
    t += QStringLiteral("=========================") + kCrLf + kCrLf;
    t += TranslateMsg(QStringLiteral("msgQualityCr"), QStringLiteral("Kryteria kontroli jakości")) + QStringLiteral(":")
         + kCrLf;
    const QualityCriteria c = GetCriteria(controls);
    t += c.Desc + kCrLf + kCrLf;

    QString list;
    QString pn;
    int rpLine = 0;
    int hit = QualityControlFindNext(report.QualityRows, report.rplineoffset, 0, c, pn, rpLine);
    while (hit >= 0) {
        list += QStringLiteral(", ") + pn;
        r.failing.append(pn);
        // Searching from one past the last hit lists each failing row once, in row order.
        hit = QualityControlFindNext(report.QualityRows, report.rplineoffset, hit + 1, c, pn, rpLine);
    }
    if (!list.isEmpty()) {
        // The list keeps its leading blank: marking a point looks for " name,".
        list.remove(0, 1);
        t += TranslateMsg(QStringLiteral("msgQualityBadPt"), QStringLiteral("Punkty nie spełniające kryteriów"))
             + QStringLiteral(":") + kCrLf + list;
    } else {
        t += TranslateMsg(QStringLiteral("msgQualityAllPtsOK"),
                          QStringLiteral("Wszystkie punkty spełniają kryteria kontroli jakości."));
    }
    return r;
}

GenerationStatus RegenerateWithoutFailingPoints(TZidUduReport& report, const QualityControls& controls)
{
    report.Context.Filter = GetCriteria(controls).filter();
    const GenerationStatus status = report.GenerateReport();
    // The reset follows whatever status GenerateReport returned, so a failed run leaves no filter
    // behind either.
    report.Context.Filter = QualityFilter{};
    return status;
}

} // namespace trelvio
