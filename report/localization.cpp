/*
 * Builds the localization section. It reads the controller's ".sys" adjustment points, fits a 2D
 * similarity over those that count horizontally and a plane over those that count vertically,
 * finds the ".loc" file and prints one row per sys record with its localization values, grid
 * coordinates and both residuals. GenerateLocalizationSection drives these steps in order: the
 * readers, both fits, locateLocFile and then the per-record residual methods. The file found is
 * kept in report.locfp across calls. Sys records and loc points are paired by position, not by
 * name.
 */
#include "report/localization.h"

#include "common/files.h"
#include "common/geometry.h"
#include "common/language.h"
#include "common/numbers.h"
#include "common/prompts.h"
#include "common/text.h"
#include "geodesy/geodesy_calls.h"
#include "geodesy/matrix.h"
#include "report/body_state.h"
#include "report/body_steps.h"
#include "report/report.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

namespace trelvio {

namespace {

long double num(const QString& text) { return ParseFloat(text); }

// An empty path is refused without touching the file system.
bool isFile(const QString& path) { return !path.isEmpty() && QFileInfo(path).isFile(); }

QStringList readLines(const QString& path)
{
    QStringList lines;
    QString error;
    // A read failure is thrown with the reader's message, so an unreadable sys or loc file ends
    // the section by an exception to the caller.
    if (!ReadTextLines(path, lines, &error))
        throw std::runtime_error(error.toStdString());
    return lines;
}

// A localization line in the form the value lookup reads: <valuename=Lat;value=52.1;/;>
QString normalizeLocLine(const QString& line)
{
    QString s = line.trimmed();
    // A blank goes before ">" so that the later blank-to-semicolon step closes the last value.
    // "<value name=" is joined before that step, or its blank would become ";". For example,
    // <value name="Lat" value="52.1"/> becomes <valuename=Lat;value=52.1/;>, and </record> becomes
    // </record;>.
    ReplaceAll(s, QStringLiteral(">"), QStringLiteral(" >"));
    ReplaceAll(s, QStringLiteral("<value name="), QStringLiteral("<valuename="));
    ReplaceAll(s, QStringLiteral(" "), QStringLiteral(";"));
    s.remove(QLatin1Char('"'));
    return s;
}

// Only these value names are kept, and other values of a point are ignored.
const char* const kLocNames[] = {"Lat", "Lon", "Ellipsoid_Elv", "Geoid_Separation", "Local_X", "Local_Y",
                                 "Local_Z", "HRMS", "VRMS", "Use_Horizontal", "Use_Vertical", "Description"};

bool startsPoint(const QString& trimmed) { return trimmed.startsWith(QLatin1String("<record id=\"Point")); }

} // namespace

// ---- readers -----------------------------------------------------------------------------

QString SysRecord::token(int n) const
{
    // Tokens are numbered from 1, and a number outside the fields gives an empty string.
    return n >= 1 && n <= fields.size() ? fields[n - 1] : QString();
}

namespace {

QStringList sysFields(const QString& text, unsigned char flags)
{
    QStringList fields = SplitTokens(text, flags, 1001);
    for (QString& f : fields)
        f = f.trimmed();
    return fields;
}

} // namespace

std::vector<SysRecord> ParseSysLines(const QStringList& lines)
{
    std::vector<SysRecord> records;
    // The loop starts at 1, so the first line of the sys file is never read as a record.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString text = ReplacedAll(lines[i], QStringLiteral(","), QStringLiteral("\n"));
        // Empty fields are skipped and do not count, so the fields after one move up a
        // place: the token numbers refer to the fields the controller fills.
        SysRecord r;
        r.fields = sysFields(text, TokBlankIsChar);
        // A line whose fields are all empty yields no record, so it takes no place in the
        // positional pairing with loc points.
        bool blank = true;
        for (const QString& f : std::as_const(r.fields))
            blank = blank && f.isEmpty();
        if (!blank)
            records.push_back(std::move(r));
    }
    return records;
}

QString LocPoint::value(const QString& name) const
{
    const auto it = values.find(name);
    // A missing value reads as empty, which the cell builders print as an empty cell.
    return it == values.end() ? QString() : it->second;
}

std::vector<LocPoint> ParseLocLines(const QStringList& lines)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].trimmed().startsWith(QLatin1String("<record id=\"Localization Points\""))) {
            // Without this header, start stays 0 and the whole file is scanned for point records.
            start = i + 1;
            break;
        }
    }
    std::vector<LocPoint> points;
    bool inPoint = false;
    for (qsizetype i = start; i < lines.size(); ++i) {
        const QString trimmed = lines[i].trimmed();
        if (startsPoint(trimmed)) {
            // Each point record opens a new point even if the previous one was never closed.
            points.emplace_back();
            inPoint = true;
            continue;
        }
        if (!inPoint)
            continue;
        const QString s = normalizeLocLine(trimmed);
        if (s == QLatin1String("</record;>")) {
            inPoint = false;
            continue;
        }
        // The ";" after the name stops a prefix match, so "Lat" cannot match a longer name
        // beginning with it. A repeated name in one point overwrites the earlier value.
        for (const char* name : kLocNames) {
            const QString prefix = QStringLiteral("<valuename=") + QLatin1String(name) + QLatin1Char(';');
            if (!s.startsWith(prefix))
                continue;
            QString value;
            GetParamValue(s, QStringLiteral("value"), value);
            if (value.endsWith(QLatin1Char('/')))   // "value="x"/>" written without a blank
                value.chop(1);
            points.back().values[QLatin1String(name)] = value;
            break;
        }
    }
    return points;
}

QString InfLocName(const QStringList& lines)
{
    for (const QString& line : lines) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // The key comparison ignores case, and eq > 0 skips lines that start with "=". The first
        // matching line wins, and no match gives an empty name.
        if (eq > 0 && line.left(eq).trimmed().compare(QLatin1String("loc_name_rtk"), Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1).trimmed();
    }
    return {};
}

// ---- fits --------------------------------------------------------------------------------

long double HorizontalFit::residual(const SysRecord& r) const
{
    // The fitted target is the source pair, tokens 2 and 1, carried through the similarity around
    // the centroids. The residual is its planar distance to tokens 5 and 4. For example, with a=1
    // and b=0, a record at dA=2, dB=0 whose token 5 is meanC+2.003 and token 4 is meanD gives
    // 0.003.
    const long double dA = num(r.token(2)) - meanA, dB = num(r.token(1)) - meanB;
    const long double c = meanC + a * dA - b * dB;
    const long double d = meanD + b * dA + a * dB;
    return std::hypot(num(r.token(5)) - c, num(r.token(4)) - d);
}

HorizontalFit FitHorizontal(const std::vector<SysRecord>& records)
{
    // Every horizontal point takes part, however many the file holds.
    std::vector<SimilarityPoint> points;
    for (const SysRecord& r : records) {
        if (!r.horizontal())
            continue;
        SimilarityPoint p;
        p.a = num(r.token(2));
        p.b = num(r.token(1));
        p.c = num(r.token(5));
        p.d = num(r.token(4));
        points.push_back(p);
    }
    HorizontalFit out;
    // With fewer than two points, or when the similarity fit fails, the fit is returned without ok
    // being set.
    if (points.size() < 2)
        return out;
    const SimilarityFit fit = FitSimilarity2D(static_cast<int>(points.size()), points.data());
    if (!fit.ok)
        return out;
    out.ok = true;
    out.a = fit.a;
    out.b = fit.b;
    out.meanA = fit.meanA;
    out.meanB = fit.meanB;
    out.meanC = fit.meanC;
    out.meanD = fit.meanD;
    return out;
}

long double VerticalFit::residual(const SysRecord& r) const
{
    // The signed residual is the plane value minus the observed difference, token 6 minus token 3.
    // With p1=p2=0 and p3=-30 the plane gives 30, so an observed 29.995 yields 0.005.
    const long double fitted = p1 * num(r.token(5)) + p2 * num(r.token(4)) - p3;
    return fitted - (num(r.token(6)) - num(r.token(3)));
}

VerticalFit FitVertical(const std::vector<SysRecord>& records)
{
    std::vector<const SysRecord*> used;
    for (const SysRecord& r : records) {
        if (r.vertical())
            used.push_back(&r);
    }
    VerticalFit out;
    const int n = static_cast<int>(used.size());
    // A plane needs at least three points, and fewer return the fit without ok being set.
    if (n < 3)
        return out;

    // Grid coordinates are reduced to their centroid: the normal equations of millions of
    // metres squared would lose the millimetres the residuals are about.
    long double mx = 0, my = 0;
    for (const SysRecord* r : used) {
        mx += num(r->token(5));
        my += num(r->token(4));
    }
    mx /= n;
    my /= n;
    long double sxx = 0, syy = 0, sxy = 0;
    for (const SysRecord* r : used) {
        const long double dx = num(r->token(5)) - mx, dy = num(r->token(4)) - my;
        sxx += dx * dx;
        syy += dy * dy;
        sxy += dx * dy;
    }
    // The matrix inversion does not detect a singular matrix, so collinear points (no plane
    // through them is determined) are refused here.
    if (sxx * syy - sxy * sxy <= 1e-10L * sxx * syy)
        return out;

    // The design columns are the centred x and y and -1 for the constant, and l holds the observed
    // differences. The products below form the least-squares solution (AᵀA)⁻¹Aᵀl.
    TMatrix a(3, n);
    TMatrix l(1, n);
    for (int k = 1; k <= n; ++k) {
        const SysRecord& r = *used[static_cast<size_t>(k - 1)];
        a.setvalues(1, k, MakeComplex(static_cast<double>(num(r.token(5)) - mx), 0));
        a.setvalues(2, k, MakeComplex(static_cast<double>(num(r.token(4)) - my), 0));
        a.setvalues(3, k, MakeComplex(-1, 0));
        l.setvalues(1, k, MakeComplex(static_cast<double>(num(r.token(6)) - num(r.token(3))), 0));
    }
    TMatrix at(1, 1);
    at.CopyFromMatrix(a);
    at.Transposition();
    std::unique_ptr<TMatrix> normal(MultiplyMatrices(at, a));
    // Coordinates that differ only far below a millimetre pass the test above in extended
    // precision but leave a vanishing pivot in the double matrix: that plane is not
    // determined either.
    try {
        // A failed inversion, whether reported by the return value or by the thrown exception,
        // leaves the fit without ok.
        if (!normal->InvertMatrix())
            return out;
    } catch (const MatrixDivideByZero&) {
        return out;
    }
    std::unique_ptr<TMatrix> nat(MultiplyMatrices(*normal, at));
    normal.reset();
    std::unique_ptr<TMatrix> p(MultiplyMatrices(*nat, l));
    nat.reset();
    Tcomplex v{};
    p->getvalues(1, 1, v);
    out.p1 = v.r;
    p->getvalues(1, 2, v);
    out.p2 = v.r;
    p->getvalues(1, 3, v);
    // Back to the plane over the uncentred coordinates.
    out.p3 = v.r + out.p1 * mx + out.p2 * my;
    // The fit counts as ok only when all three coefficients are finite.
    out.ok = std::isfinite(static_cast<double>(out.p1)) && std::isfinite(static_cast<double>(out.p2))
             && std::isfinite(static_cast<double>(out.p3));
    return out;
}

// ---- the section -------------------------------------------------------------------------

namespace {

QString typeText(const LocPoint& p)
{
    if (p.values.empty())   // no record in the localization file for this point
        return QString();
    // Only the exact text "Yes" counts. A point with neither flag set is still typed 1D.
    const bool h = p.value(QStringLiteral("Use_Horizontal")) == QLatin1String("Yes");
    const bool v = p.value(QStringLiteral("Use_Vertical")) == QLatin1String("Yes");
    if (h && v)
        return QStringLiteral("3D");
    return h ? QStringLiteral("2D") : QStringLiteral("1D");
}

// Latitude and longitude of the localization file are decimal degrees (the geocentric
// columns read them so as well).
QString degreesCells(const TZidUduReport& report, const LocPoint& p)
{
    auto deg = [&](const QString& t) {
        // An empty value stays an empty cell rather than a formatted zero.
        return t.isEmpty() ? QString() : FormatFixed(report.PrecBL(), static_cast<double>(ParseFloat(t)));
    };
    const QString elv = p.value(QStringLiteral("Ellipsoid_Elv"));
    return report.RpCell(deg(p.value(QStringLiteral("Lat"))), report.PrecBL() + 5)
           + report.RpCell(deg(p.value(QStringLiteral("Lon"))), report.PrecBL() + 5)
           + report.RpCell(ReformatNumber(elv, 0, report.PrecH()), report.PrecH() + 6);
}

QString geocentricCells(const TZidUduReport& report, const LocPoint& p)
{
    const QString lat = p.value(QStringLiteral("Lat")), lon = p.value(QStringLiteral("Lon"));
    // Without both latitude and longitude, the three geocentric cells are left empty.
    if (lat.isEmpty() || lon.isEmpty())
        return report.RpCellsXYZ(QString(), QString(), QString());
    double x = 0, y = 0, z = 0;
    GeodeticToCartesian(static_cast<double>(ParseFloat(lat)), static_cast<double>(ParseFloat(lon)),
                        static_cast<double>(ParseFloat(p.value(QStringLiteral("Ellipsoid_Elv")))), x, y, z);
    const int d = report.PrecXY();
    return report.RpCellsXYZ(FormatFixed(d, x), FormatFixed(d, y), FormatFixed(d, z));
}

// The localization file: the ".inf" file names it beside the ".sys" file; else the one the
// body chose; else the user picks one.
void locateLocFile(TZidUduReport& report, const BodyState& state)
{
    QStringList infLines;
    // The ".inf" file only points the way: when it can't be read the user is asked instead.
    if (isFile(state.paths.inf) && ReadTextLines(state.paths.inf, infLines)) {
        report.NoteInputFile(state.paths.inf);
        const QString name = InfLocName(infLines);
        // Only the part after the last backslash or slash is kept, so a path written on the
        // controller is looked up beside the sys file. For example, "\Data\site.loc" becomes
        // "site.loc", and a name with no separator is kept whole.
        QString fileName = name.mid(std::max(name.lastIndexOf(QLatin1Char('\\')), name.lastIndexOf(QLatin1Char('/'))) + 1);
        const QString candidate = QFileInfo(state.paths.sys).absolutePath() + QLatin1Char('/') + fileName;
        // locfp changes only when the candidate exists, so otherwise an earlier locfp stays in
        // use.
        if (!fileName.isEmpty() && isFile(candidate))
            report.locfp = candidate;
    }
    // The user is asked only when no file exists yet. Cancelling leaves locfp as it was, and then
    // the section prints nothing.
    if (!isFile(report.locfp)) {
        const QString chosen = Prompts().askOpenFile(TranslateMsg("msgLocFiles", "Pliki lokalizacji"),
                                                     TranslateMsg("msgLocFiles", "Pliki lokalizacji") + QStringLiteral(" (*.loc)|*.loc"),
                                                     QFileInfo(state.paths.sys).absolutePath());
        if (!chosen.isEmpty())
            report.locfp = chosen;
    }
}

} // namespace

void GenerateLocalizationSection(TZidUduReport& report, BodyState& state)
{
    report.NoteInputFile(state.paths.sys);
    const std::vector<SysRecord> records = ParseSysLines(readLines(state.paths.sys));
    int nh = 0, nv = 0;
    for (const SysRecord& r : records) {
        nh += r.horizontal() ? 1 : 0;
        nv += r.vertical() ? 1 : 0;
    }
    // With no point taking part in either fit, the section prints nothing and no loc file is
    // looked up or asked for.
    if (nh == 0 && nv == 0)
        return;
    // Both fits come from the sys records alone, before the loc file is located.
    const HorizontalFit hfit = FitHorizontal(records);
    const VerticalFit vfit = FitVertical(records);

    locateLocFile(report, state);
    if (!isFile(report.locfp))
        return;
    report.NoteInputFile(report.locfp);
    const std::vector<LocPoint> points = ParseLocLines(readLines(report.locfp));

    const ReportOptions& o = report.Options;
    const bool blh = o.RadioButtonCoGeo;
    const bool xyz = o.RadioButtonCoCar || o.RadioButtonCoCarD;
    report.RpAddLine(report.RpBold(TranslateMsg("msgLocReport",
                                       "Lokalizacja - zestawienie współrzędnych punktów dostosowania wraz z odchyłkami")));
    QString hdr = report.RpCell(TranslateMsg("msgNr", "Nr"), 13) + report.RpCell(TranslateMsg("msgType", "Typ"), 5);
    if (blh)
        hdr += report.RpHdrBLH();
    if (xyz)
        hdr += report.RpHdrXYZ();
    hdr += report.RpCell(QStringLiteral("x"), 13) + report.RpCell(QStringLiteral("y"), 13)
           + report.RpCell(QStringLiteral("h"), 9) + report.RpCell(TranslateMsg("msgHdev", "o.poz."), 8)
           + report.RpCell(TranslateMsg("msgVdev", "o.pion."), 0);
    report.RpAddLine(report.RpTableBegin() + report.RpRow(hdr));

    const QString notAppl = TranslateMsg("msgNotAppl", "n.d.");
    // Records beyond the last loc point are paired with this empty point, so their type and
    // coordinate cells stay blank.
    const LocPoint none;
    for (size_t i = 0; i < records.size(); ++i) {
        const SysRecord& r = records[i];
        const LocPoint& p = i < points.size() ? points[i] : none;
        QString row = report.RpCellText(r.name(), 13) + report.RpCell(typeText(p), 5);
        if (blh)
            row += degreesCells(report, p);
        if (xyz)
            row += geocentricCells(report, p);
        row += report.RpCellsGrid(r.token(5), r.token(4), r.token(6));
        // A residual is printed only when its fit succeeded and this record took part in it.
        // Otherwise the not-applicable text is shown.
        const bool hOk = hfit.ok && r.horizontal();
        const bool vOk = vfit.ok && r.vertical();
        row += report.RpCell(hOk ? FormatFixed(3, static_cast<double>(hfit.residual(r))) : notAppl, 8);
        row += report.RpCell(vOk ? FormatFixed(3, static_cast<double>(vfit.residual(r))) : notAppl, 0);
        report.RpAddLine(report.RpRow(row));
    }
    if (report.HtmlMode)
        report.RpAddLine(QStringLiteral("</table>"));
}

} // namespace trelvio
