// Concatenations build each string in one allocation (point rows add up on big files).
#define QT_USE_QSTRINGBUILDER

#include "report/report.h"

#include "common/datetime.h"
#include "common/files.h"
#include "common/language.h"
#include "common/numbers.h"
#include "common/text.h"
#include "geodesy/geodesy_calls.h"
#include "report/body_state.h"
#include "report/body_steps.h"
#include "report/raw_records.h"
#include "report/seal.h"

#include <QDateTime>
#include <QFileInfo>
#include <QScopeGuard>
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

namespace trelvio {

TZidUduReport::TZidUduReport()
{
    StoredPointsTable.GeoTableType = TGeoTableType::gttMemory;
    StoredPointsTable.Active = true;
}

TZidUduReport::~TZidUduReport() = default;

int TZidUduReport::PrecXY() const { return Context.PrecisionXY; }
int TZidUduReport::PrecH() const { return Context.PrecisionH; }
int TZidUduReport::PrecBL() const { return Context.PrecisionBL; }

// ---- line operations ---------------------------------------------------------------------

void TZidUduReport::RpAddLine(const QString& s)
{
    if (HtmlMode && (s.isEmpty() || (s[0] != QLatin1Char('<') && s[0] != QLatin1Char('$'))))
        ReportSL.append(s + QStringLiteral("<br/>"));
    else
        ReportSL.append(s);
}

void TZidUduReport::RpAddEmptyLine()
{
    if (!ReportSL.isEmpty()) {
        if (HtmlMode && tableOpen())
            ReportSL.append(QStringLiteral("</table>"));
        ReportSL.append(HtmlMode ? QStringLiteral("<br/>") : QString());
    }
    mode = ModeNone;
}

void TZidUduReport::RpFinishTable()
{
    if (mode != ModeNone) {
        const bool open = tableOpen();
        mode = ModeNone;
        if (open || !HtmlMode)
            RpAddLine(RpTableEnd());
    }
}

// ---- builders ----------------------------------------------------------------------------

QString TZidUduReport::RpTableBegin() const
{
    return HtmlMode ? QStringLiteral("<table border=\"1\" CellSpacing=\"0\">") : QString();
}

QString TZidUduReport::RpTableEnd() const
{
    return HtmlMode ? QStringLiteral("</table>") : QString();
}

QString TZidUduReport::RpRow(const QString& s) const
{
    return HtmlMode ? QStringLiteral("<tr>") + s + QStringLiteral("</tr>") : s;
}

QString TZidUduReport::RpBold(const QString& s) const
{
    return HtmlMode ? QStringLiteral(" <strong>") + s + QStringLiteral("</strong>") : s;
}

namespace {

// Room in the row for a cell of n units, its padding or tags written around them; returns
// where the caller writes the n units. Inlined: for a cell, saving and restoring the registers
// of a call took a third of its work.
Q_ALWAYS_INLINE char16_t* openCell(QString& row, qsizetype n, int w, bool html)
{
    if (html) {
        char16_t* p = GrowText(row, n + 9);
        std::copy_n(u"<td>", 4, p);
        std::copy_n(u"</td>", 5, p + 4 + n);
        return p + 4;
    }
    if (w == 0)
        return GrowText(row, n);
    // Padded to |w| - 1 (left-aligned for positive w), then one separating blank; never cut.
    const qsizetype width = (w > 0 ? w : -w) - 1;
    const qsizetype pad = width > n ? width - n : 0;
    char16_t* p = GrowText(row, n + pad + 1);
    if (w < 0)
        p = std::fill_n(p, pad, u' ');
    else
        std::fill_n(p + n, pad, u' ');
    p[n + (w > 0 ? pad : 0)] = u' ';
    return p;
}

// The "Nr" caption in the language in use, and its size: a generation keeps the caption
// (kept); outside one kept is null and the caption is looked up.
QString nrCaptionText()
{
    return TranslateMsg(QStringLiteral("msgNr"), QStringLiteral("Nr"));
}
qsizetype nrCaptionSize(const QString& kept)
{
    return kept.isNull() ? nrCaptionText().size() : kept.size();
}

// One cell for RpAppendCell, whatever view holds its text.
template <typename View>
void appendCell(QString& row, View s, int w, bool html, const QString& nrCaption)
{
    if (html) {
        const View t = TrimmedView(s);
        if (t.isEmpty()) {
            AppendInPlace(row, QLatin1StringView("<td>&nbsp;</td>"));
            return;
        }
        // Only a cell of the caption's size can be it: the rest take no copy of the caption.
        if (t.size() == nrCaptionSize(nrCaption)) {
            const QString nr = nrCaption.isNull() ? nrCaptionText() : nrCaption;
            if (t == nr) {
                row.append(QLatin1String("<td>&nbsp;&nbsp;&nbsp;&nbsp;")).append(nr).append(
                    QLatin1String("&nbsp;&nbsp;&nbsp;&nbsp;</td>"));
                return;
            }
        }
        CopyUnits(openCell(row, t.size(), w, true), t);
        return;
    }
    CopyUnits(openCell(row, s.size(), w, false), s);
}

} // namespace

QString TZidUduReport::RpCell(const QString& s, int w) const
{
    if (!HtmlMode && w == 0)
        return s;
    QString cell;
    RpAppendCell(cell, QStringView(s), w);
    return cell;
}

void TZidUduReport::RpAppendCell(QString& row, QStringView s, int w) const
{
    appendCell(row, s, w, HtmlMode, nrCaption_);
}

void TZidUduReport::RpAppendCell(QString& row, QLatin1StringView s, int w) const
{
    appendCell(row, s, w, HtmlMode, nrCaption_);
}

void TZidUduReport::RpAppendFixedCell(QString& row, double value, int decimals, int w) const
{
    char buf[64];
    const char* end = FormatFixedTo(buf, buf + sizeof buf, decimals, value);
    if (end)
        RpAppendCell(row, QLatin1StringView(buf, end - buf), w);
    else
        RpAppendCell(row, QStringView(FormatFixed(decimals, value)), w);
}

namespace {

// A plain decimal text (at most 15 digits) shown at no more places than it has, or with only
// zeros beyond them, is its own rounding: FormatFixed of its value gives its digits, the whole
// part without leading zeros and the places filled up with zeros. Where those digits lie in
// the text, and the size of the cell text.
struct OwnRounding {
    qsizetype wholeStart = 0, wholeEnd = 0, fractionStart = 0, fractionEnd = 0;
    bool minus = false;   // a negative value that does not round to zero
    qsizetype size = 0;
};

// False for a text that is not its own rounding at so many places.
bool ownRounding(QStringView text, int decimals, OwnRounding& own)
{
    const char16_t* d = text.utf16();
    const qsizetype n = text.size();
    qsizetype i = n > 0 && d[0] == u'-' ? 1 : 0;
    const bool negative = i == 1;
    const qsizetype digitsStart = i;
    unsigned nonZero = 0;   // the digits' values or-ed
    for (unsigned digit; i < n && (digit = unsigned(d[i]) - u'0') <= 9; ++i)
        nonZero |= digit;
    const qsizetype wholeEnd = i;
    qsizetype wholeStart = digitsStart;
    while (wholeStart + 1 < wholeEnd && d[wholeStart] == u'0')
        ++wholeStart;   // leading zeros of the whole part
    qsizetype fractionStart = i, fractionEnd = i;
    if (i < n && d[i] == u'.') {
        fractionStart = fractionEnd = i + 1;
        for (unsigned digit; fractionEnd < n && (digit = unsigned(d[fractionEnd]) - u'0') <= 9; ++fractionEnd)
            nonZero |= digit;
    }
    const qsizetype digits = (wholeEnd - digitsStart) + (fractionEnd - fractionStart);
    const qsizetype whole = std::max<qsizetype>(wholeEnd - wholeStart, 1);
    if (fractionEnd != n || digits == 0 || digits > 15 || decimals < 0 || whole + decimals > 15)
        return false;
    for (qsizetype k = fractionStart + decimals; k < fractionEnd; ++k)
        if (d[k] != u'0')
            return false;   // rounding needed: the value's binary form decides it
    const bool minus = negative && nonZero != 0;
    own = {wholeStart, wholeEnd, fractionStart, fractionEnd, minus, (minus ? 1 : 0) + whole + (decimals > 0 ? 1 + decimals : 0)};
    return true;
}

// The cell text of a text that is its own rounding, own.size units at p.
void writeOwnRounding(char16_t* p, QStringView text, int decimals, const OwnRounding& own)
{
    if (own.minus)
        *p++ = u'-';
    if (own.wholeEnd == own.wholeStart)
        *p++ = u'0';
    p = CopyUnits(p, text.sliced(own.wholeStart, own.wholeEnd - own.wholeStart));
    if (decimals > 0) {
        *p++ = u'.';
        const qsizetype shown = std::min<qsizetype>(decimals, own.fractionEnd - own.fractionStart);
        p = CopyUnits(p, text.sliced(own.fractionStart, shown));
        std::fill_n(p, decimals - shown, u'0');
    }
}

} // namespace

void TZidUduReport::RpAppendNumberCell(QString& row, const QString& text, int decimals, int w) const
{
    OwnRounding own;
    if (text.isEmpty()) {
        RpAppendCell(row, QStringView(), w);
    } else if (!ownRounding(text, decimals, own)) {
        RpAppendFixedCell(row, RawNumber(text), decimals, w);
    } else if (!HtmlMode || own.size != nrCaptionSize(nrCaption_)) {
        // Written in place: digits have no blanks to trim, and a cell not of the caption's size
        // is not the caption.
        writeOwnRounding(openCell(row, own.size, w, HtmlMode), text, decimals, own);
    } else {
        char16_t cell[40];
        writeOwnRounding(cell, text, decimals, own);
        RpAppendCell(row, QStringView(cell, own.size), w);
    }
}

QString TZidUduReport::RpCellText(const QString& s, int w) const
{
    return RpCell(HtmlMode ? HtmlEscape(s) : s, w);
}

void TZidUduReport::RpAppendCellText(QString& row, const QString& s, int w) const
{
    if (HtmlMode && HasHtmlMarkup(s))
        RpAppendCell(row, QStringView(HtmlEscape(s)), w);
    else
        RpAppendCell(row, QStringView(s), w);
}

QString TZidUduReport::RpText(const QString& s) const
{
    return HtmlMode ? HtmlEscape(s) : s;
}

void TZidUduReport::RpAddLabel(const QString& label, const QString& value)
{
    RpAddLine(QStringLiteral(" ") + label + QStringLiteral(": ") + value);
}

QString TZidUduReport::RpHdrBLH() const
{
    return RpCell(QStringLiteral("B"), PrecBL() + 5) + RpCell(QStringLiteral("L"), PrecBL() + 5)
           + RpCell(QStringLiteral("H"), PrecH() + 6);
}

QString TZidUduReport::RpCellsBLH(const QString& lat, const QString& lon, const QString& h) const
{
    QString cells;
    RpAppendCellsBLH(cells, lat, lon, h);
    return cells;
}

void TZidUduReport::RpAppendCellsBLH(QString& row, const QString& lat, const QString& lon, const QString& h) const
{
    const auto degrees = [](const QString& angle) {
        return angle.isEmpty() ? std::optional<double>() : static_cast<double>(DmsTextToDeg(angle));
    };
    RpAppendCellsBLH(row, degrees(lat), degrees(lon), h);
}

void TZidUduReport::RpAppendCellsBLH(QString& row, std::optional<double> lat, std::optional<double> lon,
                                     const QString& h) const
{
    for (const std::optional<double>& angle : {lat, lon}) {
        if (angle)
            RpAppendFixedCell(row, *angle, PrecBL(), PrecBL() + 5);
        else
            RpAppendCell(row, QStringView(), PrecBL() + 5);
    }
    RpAppendCell(row, QStringView(ReformatNumber(h, 0, PrecH())), PrecH() + 6);
}

QString TZidUduReport::RpHdrXYZ() const
{
    const int w = PrecXY() + 10;
    return RpCell(QStringLiteral("X"), w) + RpCell(QStringLiteral("Y"), w) + RpCell(QStringLiteral("Z"), w);
}

QString TZidUduReport::RpCellsXYZ(const QString& x, const QString& y, const QString& z) const
{
    const int w = PrecXY() + 10;
    return RpCell(ReformatNumber(x, 0, PrecXY()), w) + RpCell(ReformatNumber(y, 0, PrecXY()), w)
           + RpCell(ReformatNumber(z, 0, PrecXY()), w);
}

QString TZidUduReport::RpHdrDXYZ() const
{
    const int w = PrecXY() + 8;
    return RpCell(QStringLiteral("dX"), w) + RpCell(QStringLiteral("dY"), w) + RpCell(QStringLiteral("dZ"), w);
}

QString TZidUduReport::RpCellsDXYZ(const QString& dx, const QString& dy, const QString& dz) const
{
    const int w = PrecXY() + 8;
    return RpCell(ReformatNumber(dx, 0, PrecXY()), w) + RpCell(ReformatNumber(dy, 0, PrecXY()), w)
           + RpCell(ReformatNumber(dz, 0, PrecXY()), w);
}

QString TZidUduReport::RpHdrGrid() const
{
    return RpCell(QStringLiteral("x"), PrecXY() + 10) + RpCell(QStringLiteral("y"), PrecXY() + 10)
           + RpCell(QStringLiteral("h"), PrecH() + 6);
}

QString TZidUduReport::RpCellsGrid(const QString& x, const QString& y, const QString& h) const
{
    return RpCell(ReformatNumber(x, 0, PrecXY()), PrecXY() + 10)
           + RpCell(ReformatNumber(y, 0, PrecXY()), PrecXY() + 10)
           + RpCell(ReformatNumber(h, 0, PrecH()), PrecH() + 6);
}

QString TZidUduReport::RpHdrErrors() const
{
    if (Options.RadioButtonRMS)
        return RpCell(QStringLiteral("Rms2D"), 7) + RpCell(QStringLiteral("Rms1D"), 7);
    return RpCell(QStringLiteral("mp"), 7) + RpCell(QStringLiteral("mh"), 7);
}

QString TZidUduReport::RpHdrQuality() const
{
    return RpCell(QStringLiteral("E"), 4) + RpCell(QStringLiteral("Sat"), 4) + RpCell(QStringLiteral("PDOP"), 5)
           + RpHdrErrors();
}

void PrepareGeneration(TZidUduReport& report, const QString& rawPath, const RawLines& rawLines,
                       bool csvInput)
{
    const ReportOptions& o = report.Options;
    GenerationContext& c = report.Context;
    if (c.RawFilePath != rawPath)
        report.locfp.clear();
    c.RawFilePath = rawPath;
    c.CsvInput = csvInput;
    c.PrecisionXY = o.SpinEditPrecXY;
    c.PrecisionH = o.SpinEditPrecH;
    c.PrecisionBL = o.SpinEditPrecBL;
    report.RawFileSL = rawLines;
    report.HtmlMode = o.RadioButtonHtmlMode;
    report.MemoReportTemplate = o.MemoReportTemplate;
}

// ---- numbers -----------------------------------------------------------------------------

namespace {

// Two-digit minutes or seconds; anything but two plain digits as toInt reads it.
int twoDigits(QStringView t)
{
    const auto digit = [](QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; };
    if (t.size() == 2 && digit(t[0]) && digit(t[1]))
        return (t[0].unicode() - u'0') * 10 + (t[1].unicode() - u'0');
    return t.toInt();
}

// The whole degrees of an angle text, as trunc(ParseFloat(t)) gives them, and where its point
// is (its size when it has none). A plain "-ddd.mmss..." of at most 18 digits has them before
// its point: its value cannot round to the next whole number in a long double.
long double wholeDegrees(QStringView t, qsizetype& dot)
{
    const char16_t* d = t.utf16();
    const qsizetype n = t.size();
    qsizetype i = n > 0 && d[0] == u'-' ? 1 : 0;
    const bool negative = i == 1;
    const qsizetype start = i;
    std::uint64_t whole = 0;
    for (unsigned digit; i < n && (digit = unsigned(d[i]) - u'0') <= 9; ++i)
        whole = whole * 10 + digit;
    dot = i;
    qsizetype digits = i - start;
    if (i < n && d[i] == u'.') {
        const qsizetype first = ++i;
        while (i < n && unsigned(d[i]) - u'0' <= 9)
            ++i;
        digits += i - first;
    }
    if (i != n || digits == 0 || digits > 18) {
        while (dot < n && d[dot] != u'.')
            ++dot;
        return std::trunc(ParseFloat(t));
    }
    const long double w = static_cast<long double>(whole);
    return negative ? -w : w;
}

} // namespace

long double DmsTextToDeg(const QString& text)
{
    // Read in place: one call per angle cell of every point row, where the library's trim and
    // search calls cost more than the reading.
    const QStringView t = TrimmedView(text);
    qsizetype dot = 0;
    const long double whole = wholeDegrees(t, dot);
    if (dot == t.size())
        return whole;
    const QStringView rest = t.mid(dot + 1);
    long double minutes = 0, seconds = 0, fraction = 0;
    if (rest.size() >= 2) {
        minutes = twoDigits(rest.left(2));
        if (rest.size() - 2 >= 2) {
            seconds = twoDigits(rest.mid(2, 2));
            const QStringView r = rest.mid(4);
            if (!r.isEmpty())
                fraction = DigitsAsFraction(r);
        }
    }
    const long double sign = t.startsWith(QLatin1Char('-')) ? -1 : 1;
    return whole + sign * (minutes / 60 + seconds / 3600 + fraction / 3600);
}

QString ReformatNumber(const QString& text, int width, int decimals)
{
    if (text.isEmpty())
        return text;
    return PadText(FormatFixed(decimals, static_cast<double>(ParseFloat(text))), width);
}

// ---- generation --------------------------------------------------------------------------

namespace {

bool isBodyLine(const QString& line)
{
    return line == QLatin1String("$RAPORT") || line == QLatin1String("$REPORT");
}

QString rawFileDate(const QString& path)
{
    double created = 0, access = 0, write = -1;
    if (path.isEmpty() || !GetFileTimes(path, created, access, write) || write < 0)
        return {};
    return ShortDateText(std::floor(write));
}

} // namespace

// Everything a generation writes; kept aside while a new one runs so a failed generation
// leaves the previous document in place.
struct TZidUduReport::Document {
    int mode = ModeNone;
    ReportLines ReportSL;
    QStringList MemoWinkalk, MemoWinkalkBP, MemoQuality, MemoCP, MemoBP, MemoAC;
    QStringList MemoReportTemplate;
    std::vector<tsppoint> sppointlist;
    std::vector<QualityRow> QualityRows;
    std::vector<WinkalkBase> WinkalkBases;
    TGeoTable StoredPointsTable;
    QString RecognizedCS;
    int rplineoffset = 0;
    QString correctionStreamName;
    SketchData Sketch;
    QString SketchFile;
    QStringList SketchSvgLines, InputFilesRead;
    LineAccount Lines;
};

// Trades every field of the document with d: one list of the fields for taking and restoring.
void TZidUduReport::swapDocument(Document& d)
{
    using std::swap;
    swap(mode, d.mode);
    swap(ReportSL, d.ReportSL);
    swap(MemoWinkalk, d.MemoWinkalk);
    swap(MemoWinkalkBP, d.MemoWinkalkBP);
    swap(MemoQuality, d.MemoQuality);
    swap(MemoCP, d.MemoCP);
    swap(MemoBP, d.MemoBP);
    swap(MemoAC, d.MemoAC);
    swap(MemoReportTemplate, d.MemoReportTemplate);
    swap(sppointlist, d.sppointlist);
    swap(QualityRows, d.QualityRows);
    swap(WinkalkBases, d.WinkalkBases);
    swap(StoredPointsTable, d.StoredPointsTable);
    swap(RecognizedCS, d.RecognizedCS);
    swap(rplineoffset, d.rplineoffset);
    swap(correctionStreamName_, d.correctionStreamName);
    swap(Sketch, d.Sketch);
    swap(SketchFile, d.SketchFile);
    swap(SketchSvgLines, d.SketchSvgLines);
    swap(InputFilesRead, d.InputFilesRead);
    swap(Lines, d.Lines);
}

TZidUduReport::Document TZidUduReport::takeDocument()
{
    Document d;
    // The empty table the generation starts from keeps the kind and state of the report's.
    d.StoredPointsTable.GeoTableType = StoredPointsTable.GeoTableType;
    d.StoredPointsTable.Active = StoredPointsTable.Active;
    swapDocument(d);
    // What the generation reads stays in place as well as aside.
    mode = d.mode;
    MemoReportTemplate = d.MemoReportTemplate;
    RecognizedCS = d.RecognizedCS;
    rplineoffset = d.rplineoffset;
    correctionStreamName_ = d.correctionStreamName;
    return d;
}

void TZidUduReport::restoreDocument(Document&& d)
{
    swapDocument(d);
}

GenerationStatus TZidUduReport::GenerateReport()
{
    Document previous = takeDocument();
    // The report's own coordinate slots and prompts, on this thread only, for this generation.
    GeodesyScope geodesy(Context.Geodesy);
    PromptsScope prompts(Context.Prompts);
    QString failure;
    nrCaption_ = nrCaptionText();
    const auto forgetCaption = qScopeGuard([this] { nrCaption_ = QString(); });
    try {
        generateAll();
        return {};
    } catch (const GenerationCancelled&) {
        restoreDocument(std::move(previous));
        return {false, QString(), true};
    } catch (const std::exception& e) {
        failure = QString::fromLocal8Bit(e.what());
    } catch (...) {
        failure = QStringLiteral("unexpected error");
    }
    restoreDocument(std::move(previous));
    const QString file = QFileInfo(Context.RawFilePath).fileName();
    return {false, file.isEmpty() || failure.contains(Context.RawFilePath) ? failure
                                                                          : QStringLiteral("%1: %2").arg(file, failure)};
}

void TZidUduReport::generateAll()
{
    ReportSL.clear();
    // Taken before the template gets its "$REPORT" line below.
    const QString settingsDigest = Options.CheckBoxSeal ? SealSettingsDigest(*this) : QString();
    const QString today = ShortDateText(std::floor(DateTimeToDays(QDateTime::currentDateTime())));
    const QString fileDate = rawFileDate(Context.RawFilePath);

    const QString templateText = MemoReportTemplate.join(QLatin1Char('\n'));
    auto has = [&](const char* word) { return templateText.contains(QLatin1String(word)); };
    if (!has("$RAPORT") && !has("$REPORT") && !has("$WYKAZ_WSP") && !has("$COORD_LIST"))
        MemoReportTemplate.append(QStringLiteral("$REPORT"));
    if (!has("$REPORT") && !has("$RAPORT") && (has("$WYKAZ_WSP") || has("$COORD_LIST"))) {
        // Only a coordinate list: run one body unseen to fill the point list.
        MemoReportTemplate.append(QStringLiteral("$REPORT"));
        generateAll();
        MemoReportTemplate.removeLast();
        ReportSL.clear();
    }

    for (const QString& line : std::as_const(MemoReportTemplate)) {
        if (isBodyLine(line)) {
            generateBody();
            continue;
        }
        QString s = line;
        ReplaceAll(s, QStringLiteral("$DATAR"), today);
        ReplaceAll(s, QStringLiteral("$DATAP"), fileDate);
        ReplaceAll(s, QStringLiteral("$PRZYR_PKT_KONTR"), Options.EditCtrlPtSuffix);
        RpAddLine(s);
    }
    finalPasses();
    if (HtmlMode)
        insertHtmlHead();
    if (Options.CheckBoxSeal)
        AppendSeal(*this, settingsDigest);
}

std::optional<double> QualityFigure(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    return RawNumber(text);
}

void TZidUduReport::AddQualityRow(const QString& name, const QString& pdop, const QString& rms2d,
                                  const QString& rms1d, const QString& satellites)
{
    if (!Context.KeepSideLists)
        return;
    // Read the way the report filter reads the point's texts, so both judge the same values.
    const int line = static_cast<int>(ReportSL.size());
    QualityRows.push_back(QualityRow{name, QualityFigure(pdop), QualityFigure(rms2d), QualityFigure(rms1d),
                                     QualityFigure(satellites), line});
    const QString sp = QStringLiteral(" ");
    MemoQuality.append(name + sp + pdop + sp + rms2d + sp + rms1d + sp + satellites + sp + QString::number(line));
}

void TZidUduReport::generateBody()
{
    BodyState state;
    // Geodetic and geocentric conversions of the body work on GRS80 until a system is recognised.
    SelectSourceSystem(QStringLiteral("1992"), false);
    SelectTargetSystem(QStringLiteral("1992"), false);
    const QString base = PathNoExt(Context.RawFilePath);
    state.paths.sys = base + QStringLiteral(".sys");
    state.paths.inf = base + QStringLiteral(".inf");
    state.paths.crd = base + QStringLiteral(".crd");
    if (locfp.isEmpty())
        locfp = base + QStringLiteral(".loc");

    if (!Context.CsvInput) {
        ReadCrdResults(*this, state);
        BuildDeletedPointList(*this, state);
    }
    if (Options.CheckBoxUseLOC && !Context.RawFilePath.isEmpty() && QFileInfo::exists(state.paths.sys))
        GenerateLocalizationSection(*this, state);

    MemoBP.clear();
    sppointlist.clear();
    MemoWinkalk.clear();
    MemoWinkalkBP.clear();
    WinkalkBases.clear();
    MemoQuality.clear();
    QualityRows.clear();
    StoredPointsTable.Clear();
    MemoCP.clear();
    Sketch.clear();
    Sketch.active = Context.KeepSketch || MemoReportTemplate.contains(QStringLiteral("$SKETCH"));
    RecognizedCS.clear();
    mode = ModeNone;
    rplineoffset = 0;
    correctionStreamName_.clear();
    Lines.Start(static_cast<int>(RawFileSL.size()), Context.AccountLines || Options.CheckBoxLineSummary);
    const qsizetype gnssPoints = reservePointRows();
    if (HtmlMode)
        state.obs.anchors.reserve(gnssPoints, 8 * gnssPoints);   // grown one point at a time, it rehashes all

    WalkRawLines(*this, state);
    CompleteSketch(Sketch);
    Lines.SettlePendingBases(false);

    if (Options.CheckBoxAvCoord)
        GenerateAvCoordReport();
    if (Options.CheckBoxCtrlPtsCoord)
        GenerateCtrlPtReport();
    if (Options.CheckBoxLineSummary)
        addLineSummary();
    if (HtmlMode && tableOpen())
        RpAddLine(QStringLiteral("</table>"));
}

// The per-point collections sized once from the point records: grown by doubling, a job of
// 100 000 points would leave room for 31 000 more in each of them.
qsizetype TZidUduReport::reservePointRows()
{
    qsizetype gnss = 0, shots = 0, bases = 0;
    for (qsizetype i = 0; i < RawFileSL.size(); ++i) {
        gnss += RawFileSL.startsWith(i, "GS,");
        shots += RawFileSL.startsWith(i, "SS,");
        bases += RawFileSL.startsWith(i, "BP,");
    }
    const auto points = static_cast<size_t>(gnss + shots);
    if (sppointlist.capacity() < points)
        sppointlist.reserve(points);
    if (Context.KeepSideLists) {
        if (QualityRows.capacity() < static_cast<size_t>(gnss))
            QualityRows.reserve(static_cast<size_t>(gnss));
        MemoQuality.reserve(gnss);
        MemoWinkalk.reserve(gnss);
    }
    // A row per point, and a base's block with the table headers after it.
    constexpr qsizetype kLinesPerBase = 8;
    // The report's text is about as big as the records it comes from (an HTML one somewhat
    // bigger): room for it all at once. Grown as it fills, the buffer was copied to a new
    // block a dozen times, each time faulting in its pages afresh; room never filled costs
    // only addresses.
    ReportSL.reserve(gnss + shots + kLinesPerBase * bases, RawFileSL.byteSize() + RawFileSL.byteSize() / 2);
    return gnss;
}

void TZidUduReport::addLineSummary()
{
    int notUsed = 0;
    for (const LineMark& m : Lines.marks)
        notUsed += m.cls == LineClass::NotUsed || m.cls == LineClass::Unset;
    QString text = TranslateMsg(QStringLiteral("msgLineSummary"), QStringLiteral("Wczytano %1 wierszy, nieużyte: %2 (zob. check)"));
    text.replace(QLatin1String("%1"), QString::number(RawFileSL.size()));
    text.replace(QLatin1String("%2"), QString::number(notUsed));
    RpAddEmptyLine();
    RpAddLine(text);
}

void TZidUduReport::finalPasses()
{
    const bool network = IsNetworkStream(correctionStreamName_);
    for (qsizetype i = ReportSL.size() - 1; i >= 0; --i) {
        // Every pass below starts from a "=" or a "$" in the row: point rows go by at once.
        const QByteArrayView row = ReportSL.bytes(i);
        if (row.isEmpty() || (row[0] != '=' && !std::memchr(row.data(), '$', static_cast<size_t>(row.size()))))
            continue;
        const QString line = ReportSL.at(i);
        if (HtmlMode && i > 0 && line.startsWith(QLatin1Char('='))) {
            QString rest = line;
            rest.remove(QLatin1Char('='));
            if (rest.isEmpty() || rest == QLatin1String("<br/>")) {
                ReportSL.replace(i - 1, QStringLiteral("<strong><u>") + ReportSL.at(i - 1) + QStringLiteral("</u></strong>"));
                ReportSL.removeAt(i);
                continue;
            }
        }
        if (line == QLatin1String("$WYKAZ_WSP") || line == QLatin1String("$COORD_LIST")) {
            const QStringList list = CoordinateListLines(*this);
            ReportSL.removeAt(i);
            ReportSL.insert(i, list);
        } else if (line == QLatin1String("$SKETCH")) {
            ReportSL.removeAt(i);
            ReportSL.insert(i, sketchLines());
            continue;
        } else if (line == QLatin1String("$EUPOS_INFO")) {
            ReportSL.removeAt(i);
            if (!correctionStreamName_.isEmpty()) {
                const QString br = HtmlMode ? QStringLiteral("<br/>") : QString();
                const QString type = network ? TranslateMsg(QStringLiteral("msgRTN"), QStringLiteral("RTK sieciowe (RTN)"))
                                             : TranslateMsg(QStringLiteral("msgRTK"), QStringLiteral("RTK z pojedynczej stacji"));
                ReportSL.insert(i, TranslateMsg(QStringLiteral("msgRtkType"), QStringLiteral("Typ wykorzystanych poprawek"))
                                       + QStringLiteral(": ") + type + br);
                ReportSL.insert(i + 1, TranslateMsg(QStringLiteral("msgSNT"), QStringLiteral("Wykorzystywany strumień poprawek"))
                                           + QStringLiteral(": ") + RpText(correctionStreamName_) + br);
                rplineoffset += 2;
            }
            continue;
        }
        if (i < ReportSL.size()) {
            QString text = ReportSL.at(i);
            if (text.contains(QLatin1String("$RT?")))
                ReportSL.replace(i, text.replace(QLatin1String("$RT?"), network ? QStringLiteral("RTN") : QStringLiteral("RTK")));
        }
    }
}

QStringList TZidUduReport::sketchLines()
{
    const QString title = FileNameNoExt(Context.RawFilePath);
    if (HtmlMode)
        return SketchSvg(Sketch, title, false);
    // A text report names the drawing written beside it.
    SketchFile = SketchPath.isEmpty() ? PathNoExt(Context.RawFilePath) + QStringLiteral(".svg") : SketchPath;
    SketchSvgLines = SketchSvg(Sketch, title, true);
    return {TranslateMsg(QStringLiteral("msgSketchFile"), QStringLiteral("Szkic sytuacyjny")) + QStringLiteral(": ")
            + QFileInfo(SketchFile).fileName()};
}

void TZidUduReport::insertHtmlHead()
{
    const QString crlf = QStringLiteral("\r\n");
    ReportSL.insert(0, QStringLiteral("<html>") + crlf + QStringLiteral("<head>") + crlf
                     + QStringLiteral("<title>Raport</title>") + crlf
                     + QStringLiteral("<meta http-equiv=\"content-type\" content=\"text/html;charset=windows-1250\" />") + crlf
                     + QStringLiteral("<style TYPE=\"text/css\"><!-- body {font: 9pt arial}; tt{font: 9pt arial}; "
                                      "table,th,td {border-collapse:collapse;border: 1px solid black;font:9pt arial;"
                                      "text-align:center;padding:1px} --></style>")
                     + crlf + QStringLiteral("</head>") + crlf + QStringLiteral("<body>"));
}

} // namespace trelvio
