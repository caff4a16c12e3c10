#pragma once
// Quality control of the last generated report: the four thresholds, the search for points
// that fail them in the quality list, the quality report text, and the regeneration that
// leaves the failing points out.

#include "report/report.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace trelvio {

// The quality window's controls as plain values; the texts are what the edits show.
struct QualityControls {
    bool CheckBoxRMS2D = true;
    QString ValEditRMS2D = QStringLiteral("0,030");
    bool CheckBoxRMS1D = true;
    QString ValEditRMS1D = QStringLiteral("0,050");
    bool CheckBoxPDOP = true;
    QString ValEditPDOP = QStringLiteral("4,000");
    bool CheckBoxSAT = true;
    int SpinEditSAT = 5;   // 1..999
};

// Thresholds read from the controls; an unticked criterion never fails.
struct QualityCriteria {
    double maxPD = 1e20;
    double maxRH = 1e20;
    double maxRV = 1e20;
    int minSAT = -1;
    QString Desc;

    // The same thresholds as the report's quality filter.
    QualityFilter filter() const { return QualityFilter{maxPD, maxRH, maxRV, minSAT}; }
};

// The text a numeric edit shows once it is left: fixed decimals, the first "." as ",".
QString ValEditText(double value, int decimals = 3);
// Clamps a satellite count into the spin edit's range.
int ClampSatCount(int value);

QualityCriteria GetCriteria(const QualityControls& controls);

// Index of the first quality row at or after startLine that fails, or -1 (PN and RpLine then
// stay unchanged). RpLine is the report line to start searching from. A figure the row leaves
// empty is not tested.
int QualityControlFindNext(const std::vector<QualityRow>& rows, int rplineoffset, int startLine,
                           const QualityCriteria& criteria, QString& PN, int& RpLine);

struct QualityReport {
    QString text;             // CR LF line breaks
    QStringList failing;      // names of the failing points, in report order
};

// The quality report of the last generation; a non-empty failing list is what enables the
// "mark points" and "regenerate without" buttons.
QualityReport GenerateQualityReport(const TZidUduReport& report, const QualityControls& controls);

// Regenerates the report with the criteria as the report's quality filter, which is switched
// off again afterwards: only this one regeneration leaves points out.
GenerationStatus RegenerateWithoutFailingPoints(TZidUduReport& report, const QualityControls& controls);

} // namespace trelvio
