#pragma once
// Localization adjustment report: the controller's ".sys" pairs of source and target
// coordinates, the ".inf" pointer to the localization file and the ".loc" point records,
// checked by our own similarity (horizontal) and inclined-plane (vertical) fits.

#include <QString>
#include <QStringList>

#include <map>
#include <vector>

namespace trelvio {

class TZidUduReport;
struct BodyState;

// One data line of the ".sys" file, as comma-separated fields (1-based token numbers).
struct SysRecord {
    QStringList fields;

    QString token(int n) const;   // empty when absent
    QString name() const { return token(11); }
    bool horizontal() const { return token(9) == QLatin1String("Y"); }
    bool vertical() const { return token(10) == QLatin1String("Y"); }
};

// The data lines of a ".sys" file (the header line and blank lines are skipped).
std::vector<SysRecord> ParseSysLines(const QStringList& lines);

// Values of one "<record id="Point..." of the localization file, by value name.
struct LocPoint {
    std::map<QString, QString> values;
    QString value(const QString& name) const;
};

// Point records of a localization file, in file order. They follow the "Localization
// Points" record; a file without that record is read from its start.
std::vector<LocPoint> ParseLocLines(const QStringList& lines);

// The "loc_name_rtk" value of an ".inf" file's lines, or empty.
QString InfLocName(const QStringList& lines);

// Similarity fit of the horizontal points (source A = token 2, B = token 1; target C = token
// 5, D = token 4).
struct HorizontalFit {
    bool ok = false;
    long double a = 0, b = 0, meanA = 0, meanB = 0, meanC = 0, meanD = 0;
    // Distance between a point's target and the fitted image of its source.
    long double residual(const SysRecord& r) const;
};
HorizontalFit FitHorizontal(const std::vector<SysRecord>& records);

// Inclined plane of the height differences (target − source height) over the target grid
// position: fitted difference = p1·x + p2·y − p3. Not ok with fewer than three points or
// when all of them lie on one line (the normal equations are singular then).
struct VerticalFit {
    bool ok = false;
    long double p1 = 0, p2 = 0, p3 = 0;
    long double residual(const SysRecord& r) const;
};
VerticalFit FitVertical(const std::vector<SysRecord>& records);

} // namespace trelvio
