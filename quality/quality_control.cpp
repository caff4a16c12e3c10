#include "quality/quality_control.h"

#include "common/language.h"
#include "common/numbers.h"
#include "common/text.h"
#include "report/quality_filter.h"
#include "report/report.h"

#include <algorithm>

namespace trelvio {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString fieldAt(const QStringList& fields, int i)
{
    return i < fields.size() ? fields[i] : QString();
}

// Compared as doubles, like the thresholds: 0.030 read in extended precision lies above the
// double 0.03 and would fail a point that sits exactly on the threshold.
double fieldValue(const QStringList& fields, int i)
{
    return static_cast<double>(ParseFloat(fieldAt(fields, i)));
}

bool lineFails(const QStringList& fields, const QualityCriteria& c)
{
    return fieldValue(fields, 1) > c.maxPD || fieldValue(fields, 2) > c.maxRH || fieldValue(fields, 3) > c.maxRV
           || fieldValue(fields, 4) < c.minSAT;
}

} // namespace

QString ValEditText(double value, int decimals)
{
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
        const int sats = ClampSatCount(controls.SpinEditSAT);
        c.Desc += QStringLiteral(", ") + TranslateMsg(QStringLiteral("msgSatCount"), QStringLiteral("Liczba satelitów"))
                  + QStringLiteral(">=") + QString::number(sats);
        c.minSAT = sats;
    }
    if (!c.Desc.isEmpty())
        c.Desc.remove(0, 1);
    return c;
}

int QualityControlFindNext(const QStringList& memoQuality, int rplineoffset, int startLine,
                           const QualityCriteria& criteria, QString& PN, int& RpLine)
{
    for (qsizetype i = std::max(startLine, 0); i < memoQuality.size(); ++i) {
        const QStringList fields = SplitTokens(memoQuality[i], 0, 6);
        if (!lineFails(fields, criteria))
            continue;
        PN = fieldAt(fields, 0);
        bool ok = false;
        int line = fieldAt(fields, 5).trimmed().toInt(&ok);
        if (!ok)
            line = 0;
        RpLine = line + rplineoffset - 2;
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
    int hit = QualityControlFindNext(report.MemoQuality, report.rplineoffset, 0, c, pn, rpLine);
    while (hit >= 0) {
        list += QStringLiteral(", ") + pn;
        r.failing.append(pn);
        hit = QualityControlFindNext(report.MemoQuality, report.rplineoffset, hit + 1, c, pn, rpLine);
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
    const QualityCriteria c = GetCriteria(controls);
    QualityFilter& f = report.Context.Filter;
    f.maxPD = c.maxPD;
    f.maxRH = c.maxRH;
    f.maxRV = c.maxRV;
    f.minSAT = c.minSAT;
    const GenerationStatus status = report.GenerateReport();
    f = QualityFilter{};
    return status;
}

} // namespace trelvio
