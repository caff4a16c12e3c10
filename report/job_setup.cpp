/*
 * Reads the job-setup records (JB, ES, PJ, DT, HA, VA, CS, RX, EQ) and the job comment lines into
 * JobSetupState and writes report sections for them. Each handler compares the new value, or the
 * whole raw line, with what the state already holds, so a repeated record is printed once. Report
 * options decide what is printed, but the receiver data and the L1 offset are stored either way.
 * An RX record only leaves an antenna height that the next printing EQ shows and then clears.
 * Comment lines that change correction values are grouped into one block through report.mode.
 */
#include "report/job_setup.h"

#include "common/language.h"
#include "common/numbers.h"
#include "common/text.h"
#include "report/body_state.h"
#include "report/body_steps.h"
#include "report/calibration.h"
#include "report/report.h"

namespace trelvio {

namespace {

// " label: value" with the value escaped in HTML style (it comes from the raw file).
void Label(TZidUduReport& report, const QString& label, const QString& value)
{
    // Only the value goes through RpText; the label is a translated message and is passed as it
    // is.
    report.RpAddLabel(label, report.RpText(value));
}

void Title(TZidUduReport& report, const QString& title)
{
    report.RpAddLine(report.RpBold(title));
}

// Compares the parsed number, so "0", "0.000" and "-0.0" all read as zero.
bool ReadsZero(const QString& text) { return ParseFloat(text) == 0; }

// Integer value of a code field; anything that is not an integer counts as 0.
int CodeValue(const QString& text)
{
    // Surrounding spaces are trimmed first: " 2049 " gives 2049, while "2049a" or "" give 0.
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : 0;
}

// Correction-source lines form one block: a fresh block starts with an empty line.
void StartCorrectionBlock(TZidUduReport& report)
{
    // The empty line is only added when the previous output was not a correction-source line.
    // Setting the mode afterwards keeps later correction lines in the same block.
    if (report.mode != ModeCorrectionSource)
        report.RpAddEmptyLine();
    report.mode = ModeCorrectionSource;
}

void SetStreamName(TZidUduReport& report, JobSetupState& job, const QString& name)
{
    // The name is kept in the job state, where the EQ section reads it, and is also passed on to
    // the report.
    job.correctionStream = name;
    report.SetCorrectionStreamName(name);
}

// Text after the first ":" of the line, trimmed.
QString AfterColon(const QString& line)
{
    // For "--Geoid Separation File: a.ggf" this gives "a.ggf". A line with no colon gives an empty
    // text.
    const qsizetype c = line.indexOf(QLatin1Char(':'));
    return c < 0 ? QString() : line.mid(c + 1).trimmed();
}

// Offsets in antenna comments are metres, or millimetres when above 1.
QString AntennaOffset(const QString& text)
{
    // "65" is read as millimetres and becomes "0.0650". "0.065" is returned unchanged.
    const double v = static_cast<double>(ParseFloat(text));
    return v > 1 ? FormatFixed(4, v / 1000) : text;
}

void StreamFromQuotes(TZidUduReport& report, JobSetupState& job, const QString& line)
{
    // The stream name is the text between the first two single quotes, for example 'NET_VRS' gives
    // NET_VRS.
    const qsizetype first = line.indexOf(QLatin1Char('\''));
    if (first < 0)
        return;
    const QString rest = line.mid(first + 1);
    const qsizetype second = rest.indexOf(QLatin1Char('\''));   // 0-based: needs 2 or more
    if (second < 2)
        return;
    const QString name = rest.left(second);
    // A plain substring test: a bare "VRS" anywhere in the name is enough here, unlike
    // IsNetworkStream, which needs an underscore.
    if (name.contains(QLatin1String("VRS")) || name.contains(QLatin1String("FKP"))
        || name.contains(QLatin1String("MAC")))
        SetStreamName(report, job, name);
}

void RtkMethod(TZidUduReport& report, JobSetupState& job, const QString& line)
{
    const QString work = QLatin1Char(',') + line;
    const QString format = GetField(work, QStringLiteral("--RTK Method: "));
    // The format is compared even when empty, so a method line with no format after a known one
    // prints an empty format line.
    if (format != job.correctionFormat) {
        StartCorrectionBlock(report);
        job.correctionFormat = format;
        report.RpAddLine(TranslateMsg("msgRtkMethod", "Format poprawek") + QStringLiteral(": ") + report.RpText(format));
    }
    // A comment without a network names no stream and keeps the one already known.
    const QString network = GetField(work, QStringLiteral(" Network: "));
    if (!network.isEmpty() && network != job.correctionStream) {
        StartCorrectionBlock(report);
        SetStreamName(report, job, network);
        report.RpAddLine(TranslateMsg("msgSNT", "Strumień poprawek") + QStringLiteral(": ") + report.RpText(network));
    }
}

void SoftwareName(JobSetupState& job, const QString& line)
{
    // The first recognised software line wins; later ones are ignored.
    if (!job.softwareName.isEmpty())
        return;
    if (line.contains(QLatin1String("SurvCE Version ")) || line.contains(QLatin1String("FieldGenius v"))
        || line.startsWith(QLatin1String("--FAST Survey Version"))) {
        // The leading "--" is dropped only for the FAST Survey form. The other forms are kept
        // whole.
        job.softwareName = line.startsWith(QLatin1String("--")) ? line.mid(2) : line;
    } else if (line.startsWith(QLatin1String("--wersja programu: "))) {
        // mid(18) keeps the space after the colon: "--wersja programu: 5.2" becomes "Survey Pro
        // 5.2".
        job.softwareName = QStringLiteral("Survey Pro") + line.mid(18);
    }
}

void Equipment(JobSetupState& job, const QString& line)
{
    // Turning " SN:" into ",SN" makes the serial a field of its own that GetField(work, "SN") can
    // find.
    const QString work = QLatin1Char(',') + ReplacedAll(line, QStringLiteral(" SN:"), QStringLiteral(",SN"));
    // The Polish label is tried first, then the English one.
    QString type = GetField(work, QStringLiteral("--Sprzet:")).trimmed();
    if (type.isEmpty())
        type = GetField(work, QStringLiteral("--Equipment:")).trimmed();
    // Type and serial are overwritten at each equipment line, including with empty texts.
    job.receiverType = type;
    job.receiverSerial = GetField(work, QStringLiteral("SN"));
}

// The antenna and its offsets are read whatever the receiver option says (the L1 offset
// reduces every height); the option only decides whether the section is printed.
void AntennaComment(TZidUduReport& report, JobSetupState& job, const QString& line, bool print)
{
    const QString work = QLatin1Char(',') + line;
    QString antenna = GetField(work, QStringLiteral("--Antenna Type:"));
    if (antenna.isEmpty())
        antenna = GetField(work, QStringLiteral("--Antenna:"));
    // Strips placeholder marks, so "[NONE]" becomes an empty antenna name.
    for (const char* junk : {"NONE", "[", "]", "Desc="})
        antenna.remove(QLatin1String(junk));
    antenna = antenna.trimmed();
    // The same antenna as before ends the call here: its offsets are not read again and the
    // section is not printed again.
    if (antenna == job.antennaType)
        return;
    job.antennaType = antenna;
    // The L1 offset is read from the "L1" field, or from "NGS_L1" when that is empty.
    QString l1 = GetField(work, QStringLiteral("L1"));
    if (l1.isEmpty())
        l1 = GetField(work, QStringLiteral("NGS_L1"));
    job.l1Offset = AntennaOffset(l1);
    if (!print)
        return;
    report.RpAddEmptyLine();
    Title(report, TranslateMsg("msgEQ", "Odbiornik GPS"));
    if (!job.receiverType.isEmpty())
        Label(report, TranslateMsg("msgEQRX", "Typ odbiornika"), job.receiverType);
    if (!job.receiverSerial.isEmpty())
        Label(report, TranslateMsg("msgEQRS", "Numer seryjny odbiornika"), job.receiverSerial);
    Label(report, TranslateMsg("msgEQAT", "Typ anteny"), antenna);
    // The L1 line appears only for a non-zero offset.
    if (!ReadsZero(job.l1Offset))
        Label(report, TranslateMsg("msgEQVO", "Przesunięcie L1"), ReformatNumber(job.l1Offset, 0, 3));
    // L2 is read only for printing and is never stored in the job state.
    QString l2 = GetField(work, QStringLiteral("L2"));
    if (l2.isEmpty())
        l2 = GetField(work, QStringLiteral("NGS_L2"));
    l2 = AntennaOffset(l2);
    if (!ReadsZero(l2))
        Label(report, TranslateMsg("msgEQHO", "Przesunięcie L2"), ReformatNumber(l2, 0, 3));
    // The software name appears only if a software comment came before the antenna comment.
    if (!job.softwareName.isEmpty())
        Label(report, TranslateMsg("msgIntSoftName", "Nazwa oprogramowania wewnętrznego"), job.softwareName);
}

} // namespace

// The stored text is parsed again at each call.
double JobSetupState::l1OffsetValue() const { return static_cast<double>(ParseFloat(l1Offset)); }

bool IsNetworkStream(const QString& streamName)
{
    // Needs an underscore next to the mark: "POL_VRS_3" and "MAC_1" are network streams, a bare
    // "VRS" is not.
    for (const char* mark : {"_VRS", "VRS_", "_MAC", "MAC_"})
        if (streamName.contains(QLatin1String(mark)))
            return true;
    return false;
}

QString ProjectionName(const QString& tp)
{
    // Codes map to entries by code − 2049, so the 21 entries cover codes 2049 to 2069. For example
    // "2062" gives index 13, Transverse Mercator. The null entry (code 2061), any code out of
    // range and any non-integer text give an empty name.
    static const char* const names[] = {
        "Albers Equal Area Conic", "Cassini", "Krovak", "Lambert Conformal Conic One Parallel",
        "Mercator", "New Zealand Map Grid", "Oblique Conformal Conic", "Oblique Mercator Azimuth",
        "Oblique Stereographic", "Plane", "Stereographic", "RD Stereographic", nullptr,
        "Transverse Mercator", "United Kingdom National Grid", "Denmark", "Hungarian EOV",
        "Lambert Conformal Conic Two Parallel", "Oblique Mercator Two Points", "Double Stereographic",
        "Grid"};
    const int code = CodeValue(tp);
    if (code < 2049 || code > 2069 || !names[code - 2049])
        return {};
    return QLatin1String(names[code - 2049]);
}

void EmitDateLine(TZidUduReport& report, BodyState& state, const QString& date)
{
    JobSetupState& job = state.job;
    // An unchanged date prints nothing.
    if (date == job.lastDate)
        return;
    // With CheckBoxDate set, only the first date is printed and later changes are only recorded.
    // Without it, every change is printed.
    if (!report.Options.CheckBoxDate || job.lastDate.isEmpty()) {
        report.RpAddEmptyLine();
        report.RpAddLine(TranslateMsg("msgDate", "Data") + QStringLiteral(": ") + report.RpText(date));
    }
    // The date is remembered even when it was not printed, so the same date never prints twice in
    // a row.
    job.lastDate = date;
}

void HandleJB(TZidUduReport& report, BodyState& state, const WalkPosition& pos)
{
    JobSetupState& job = state.job;
    const QString name = ReadRawField(state, pos, "NM");
    // The project title is printed only when the name changes.
    if (!name.isEmpty() && name != job.projectName) {
        job.projectName = name;
        MarkLine(report, pos.index, LineClass::Read, LineReason::JobValues);
        report.RpAddEmptyLine();
        Title(report, TranslateMsg("msgJBNM", "Nazwa projektu") + QStringLiteral(": ") + report.RpText(name));
    }
    const QString date = ReadRawField(state, pos, "DT");
    if (!date.isEmpty() && date != job.jobDate) {
        job.jobDate = date;
        MarkLine(report, pos.index, LineClass::Read, LineReason::JobValues);
        // The first two dash-separated parts swap places: "a-b-c" becomes "b-a-c". Missing parts
        // come out empty, so "x" becomes "-x-".
        const QStringList parts = date.split(QLatin1Char('-'));
        auto part = [&](int i) { return i < parts.size() ? parts[i] : QString(); };
        EmitDateLine(report, state, part(1) + QLatin1Char('-') + part(0) + QLatin1Char('-') + part(2));
    }
}

void HandleES(TZidUduReport& report, BodyState& state, const WalkPosition& pos)
{
    // Ellipsoids are printed only with CheckBoxES set, and only when the EM value changes.
    if (!report.Options.CheckBoxES)
        return;
    const QString em = ReadRawField(state, pos, "EM");
    if (em.isEmpty() || em == state.job.ellipsoid)
        return;
    state.job.ellipsoid = em;
    report.RpAddEmptyLine();
    report.RpAddLine(TranslateMsg("msgESEM", "Elipsoida") + QStringLiteral(": ") + report.RpText(em));
}

void HandlePJ(TZidUduReport& report, BodyState& state, const WalkPosition& pos)
{
    // Repeats are detected on the whole raw line, not on its values. The line is stored before the
    // field check, so an incomplete line is not tried again.
    if (!report.Options.CheckBoxPJ || pos.line == state.job.pjLine)
        return;
    state.job.pjLine = pos.line;
    const QString la = ReadRawField(state, pos, "LA");
    const QString ln = ReadRawField(state, pos, "LN");
    const QString n = ReadRawField(state, pos, "N ");
    const QString e = ReadRawField(state, pos, "E ");
    // All four values LA, LN, N and E are needed; otherwise nothing is printed for this line.
    if (la.isEmpty() || ln.isEmpty() || n.isEmpty() || e.isEmpty())
        return;
    report.RpAddEmptyLine();
    // A TP code ProjectionName does not know still prints the title, with an empty name.
    Title(report, TranslateMsg("msgPJTP", "Odwzorowanie") + QStringLiteral(": ") + ProjectionName(ReadRawField(state, pos, "TP")));
    Label(report, TranslateMsg("msgPJLA", "Punkt główny N/S"), la);
    Label(report, TranslateMsg("msgPJLN", "Punkt główny W/E"), ln);
    Label(report, TranslateMsg("msgPJN", "Przesunięcie N/S"), n);
    Label(report, TranslateMsg("msgPJE", "Przesunięcie W/E"), e);
    Label(report, TranslateMsg("msgPJSC", "Skala"), ReadRawField(state, pos, "SC"));
}

void HandleDT(TZidUduReport& report, BodyState& state, const WalkPosition& pos)
{
    JobSetupState& job = state.job;
    // With CheckBoxDT off, the function returns here, so wgs84Datum keeps its earlier value.
    if (!report.Options.CheckBoxDT || pos.line == job.dtLine)
        return;
    job.dtLine = pos.line;
    QString name;
    // Only codes 513 to 517 have names; any other code leaves the name empty.
    switch (CodeValue(ReadRawField(state, pos, "DA"))) {
    case 513: name = TranslateMsg("msgDTDA513", "Mołodeński"); break;
    case 514: name = TranslateMsg("msgDTDA514", "Regresja wielokrotna"); break;
    case 515: name = TranslateMsg("msgDTDA515", "7-parametrowa"); break;
    case 516: name = TranslateMsg("msgDTDA516", "Siatka"); break;
    case 517: name = TranslateMsg("msgDTDA517", "WGS84"); break;
    default: break;
    }
    // A DT with an unknown datum code counts as a WGS84 datum, the same as code 517.
    job.wgs84Datum = name.isEmpty() || name == QLatin1String("WGS84");
    MarkLine(report, pos.index, LineClass::Read, LineReason::JobValues);
    // CheckBoxDTnowgs hides WGS84 sections, but the line is still marked read.
    if (job.wgs84Datum && report.Options.CheckBoxDTnowgs)
        return;
    report.RpAddEmptyLine();
    Title(report, TranslateMsg("msgDT", "Transformacja (Datum)"));
    if (!name.isEmpty())
        Label(report, TranslateMsg("msgDTDA", "Typ transformacji"), name);
    Label(report, TranslateMsg("msgDTRD", "Półoś główna"), ReadRawField(state, pos, "RD"));
    Label(report, TranslateMsg("msgDTIF", "Spłaszczenie"), ReadRawField(state, pos, "IF"));
    Label(report, TranslateMsg("msgDTOX", "Rotacja X"), ReadRawField(state, pos, "OX"));
    Label(report, TranslateMsg("msgDTOY", "Rotacja Y"), ReadRawField(state, pos, "OY"));
    Label(report, TranslateMsg("msgDTOZ", "Rotacja Z"), ReadRawField(state, pos, "OZ"));
    Label(report, TranslateMsg("msgDTLX", "Translacja X"), ReadRawField(state, pos, "LX"));
    Label(report, TranslateMsg("msgDTLY", "Translacja Y"), ReadRawField(state, pos, "LY"));
    Label(report, TranslateMsg("msgDTLZ", "Translacja Z"), ReadRawField(state, pos, "LZ"));
    Label(report, TranslateMsg("msgDTSP", "Skala (ppm)"), ReadRawField(state, pos, "SP"));
}

void HandleHA(TZidUduReport& report, BodyState& state, const WalkPosition& pos)
{
    if (!report.Options.CheckBoxHA || pos.line == state.job.haLine)
        return;
    state.job.haLine = pos.line;
    // Called before any of the checks below, so it runs even when the HA section is then skipped.
    FlushCalibrationSummary(report, state);
    QString scale = ReadRawField(state, pos, "SF");
    // The scale is read from "SF", or from "SC" when that is empty.
    if (scale.isEmpty())
        scale = ReadRawField(state, pos, "SC");
    const QString e = ReadRawField(state, pos, "E ");
    const QString n = ReadRawField(state, pos, "N ");
    const QString te = ReadRawField(state, pos, "TE");
    const QString th = ReadRawField(state, pos, "TH");
    // Without a scale, nothing is printed.
    if (scale.isEmpty())
        return;
    // An identity adjustment is not printed: scale 1 with E, N, TE and TH all zero.
    if (ParseFloat(scale) == 1 && ReadsZero(e) && ReadsZero(n) && ReadsZero(th) && ReadsZero(te))
        return;
    report.RpAddEmptyLine();
    Title(report, TranslateMsg("msgHA", "Wyrównanie poziome"));
    Label(report, TranslateMsg("msgHAE", "Punkt główny E"), e);
    Label(report, TranslateMsg("msgHAN", "Punkt główny N"), n);
    Label(report, TranslateMsg("msgHATE", "Przesunięcie E"), te);
    Label(report, TranslateMsg("msgHATH", "Przesunięcie N"), th);
    Label(report, TranslateMsg("msgHART", "Rotacja"), ReadRawField(state, pos, "RT"));
    Label(report, TranslateMsg("msgHASF", "Współczynnik zm. skali"), scale);
}

void HandleVA(TZidUduReport& report, BodyState& state, const WalkPosition& pos)
{
    if (!report.Options.CheckBoxVA || pos.line == state.job.vaLine)
        return;
    state.job.vaLine = pos.line;
    // Called before the checks below, the same as in HandleHA.
    FlushCalibrationSummary(report, state);
    const QString n = ReadRawField(state, pos, "N ");
    const QString e = ReadRawField(state, pos, "E ");
    const QString lz = ReadRawField(state, pos, "LZ");
    const QString so = ReadRawField(state, pos, "SO");
    const QString sa = ReadRawField(state, pos, "SA");
    const QString gn = ReadRawField(state, pos, "GN");
    // When all six fields are empty, not even the title is printed.
    if (n.isEmpty() && e.isEmpty() && lz.isEmpty() && so.isEmpty() && sa.isEmpty() && gn.isEmpty())
        return;
    report.RpAddEmptyLine();
    Title(report, TranslateMsg("msgVA", "Wyrównanie pionowe"));
    const QString kind = TranslateMsg("msgVAPV", "Rodzaj wyrównania");
    // PV codes 1 to 3 print a kind; any other code prints no kind line.
    switch (CodeValue(ReadRawField(state, pos, "PV"))) {
    case 1: report.RpAddLabel(kind, TranslateMsg("msgVAPV1", "płaszczyzna pochyła")); break;
    case 2: report.RpAddLabel(kind, TranslateMsg("msgVAPV2", "model geoidy")); break;
    case 3: report.RpAddLabel(kind, TranslateMsg("msgVAPV3", "kombinowany")); break;
    default: break;
    }
    if (!gn.isEmpty())
        Label(report, TranslateMsg("msgVAGN", "Plik geoidy"), gn);
    // The geoid file is still printed when every numeric value is zero; only the plane values are
    // left out.
    if (ReadsZero(e) && ReadsZero(n) && ReadsZero(sa) && ReadsZero(so) && ReadsZero(lz))
        return;
    Label(report, TranslateMsg("msgVAE", "Punkt główny E"), e);
    Label(report, TranslateMsg("msgVAN", "Punkt główny N"), n);
    Label(report, TranslateMsg("msgVASA", "Pochylenie E"), sa);
    Label(report, TranslateMsg("msgVASO", "Pochylenie N"), so);
    Label(report, TranslateMsg("msgVALZ", "Stała wyr."), lz);
}

void HandleCS(TZidUduReport& report, BodyState& state, const WalkPosition& pos)
{
    if (!report.Options.CheckBoxCS || pos.line == state.job.csLine)
        return;
    state.job.csLine = pos.line;
    const QString zn = ReadRawField(state, pos, "ZN");
    if (zn.isEmpty())
        return;
    report.RpAddEmptyLine();
    Title(report, TranslateMsg("msgCS", "System Współrzędnych"));
    Label(report, TranslateMsg("msgCSZG", "System"), ReadRawField(state, pos, "ZG"));
    Label(report, TranslateMsg("msgCSZN", "Strefa"), zn);
    const QString dn = ReadRawField(state, pos, "DN");
    if (!dn.isEmpty())
        Label(report, TranslateMsg("msgCSDN", "Odniesienie"), dn);
}

void HandleRX(TZidUduReport&, BodyState& state, const WalkPosition& pos)
{
    // Nothing is printed here. The height waits for the next EQ that gets past its serial check,
    // which prints it or clears it.
    state.job.pendingAntennaHeight = ReadRawField(state, pos, "RA");
}

void HandleEQ(TZidUduReport& report, BodyState& state, const WalkPosition& pos)
{
    JobSetupState& job = state.job;
    const QString rs = ReadRawField(state, pos, "RS");
    // An EQ with no serial, or with the serial already stored, is skipped entirely, and the
    // pending RX height stays.
    if (rs.isEmpty() || rs == job.receiverSerial)
        return;
    // Receiver data and the L1 offset are kept whatever the option; it only hides the section.
    job.receiverType = ReadRawField(state, pos, "RX");
    job.receiverSerial = rs;
    QString vo = ReadRawField(state, pos, "VO");
    // VO is cut at the first '*' after position 0: "0.065*x" gives "0.065". A leading '*' leaves
    // the text as it is.
    const qsizetype star = vo.indexOf(QLatin1Char('*'));
    if (star > 0)
        vo = vo.left(star);
    job.l1Offset = vo;
    MarkLine(report, pos.index, LineClass::Read, LineReason::JobValues);
    if (!report.Options.CheckBoxEQ) {
        // Clearing the height keeps a later printing EQ from showing a height taken from an
        // earlier RX.
        job.pendingAntennaHeight.clear();
        return;
    }

    report.RpAddEmptyLine();
    Title(report, TranslateMsg("msgEQ", "Odbiornik GPS"));
    Label(report, TranslateMsg("msgEQRX", "Typ odbiornika"), job.receiverType);
    Label(report, TranslateMsg("msgEQRS", "Numer seryjny odbiornika"), job.receiverSerial);
    Label(report, TranslateMsg("msgEQAT", "Typ anteny"), ReadRawField(state, pos, "AT"));
    const QString ts = ReadRawField(state, pos, "TS");
    if (!ts.isEmpty())
        Label(report, TranslateMsg("msgEQTS", "Numer seryjny anteny"), ts);
    if (!job.pendingAntennaHeight.isEmpty())
        report.RpAddLabel(TranslateMsg("msgRXRA", "Wysokość anteny"),
                          FormatFixed(3, static_cast<double>(ParseFloat(job.pendingAntennaHeight)) - job.l1OffsetValue()));
    if (job.l1OffsetValue() != 0)
        Label(report, TranslateMsg("msgEQVO", "Przesunięcie L1"), ReformatNumber(job.l1Offset, 0, 3));
    const QString ho = ReadRawField(state, pos, "HO");
    if (!ReadsZero(ho))
        Label(report, TranslateMsg("msgEQHO", "Przesunięcie L2"), ReformatNumber(ho, 0, 3));
    if (!job.correctionStream.isEmpty())
        Label(report, TranslateMsg("msgSNT", "Strumień poprawek"), job.correctionStream);
    if (!job.softwareName.isEmpty())
        Label(report, TranslateMsg("msgIntSoftName", "Nazwa oprogramowania wewnętrznego"), job.softwareName);
    job.pendingAntennaHeight.clear();
}

namespace {

// The job values comments set, to tell in the line account whether a comment changed one.
QString commentValues(const JobSetupState& job)
{
    // The unit separator keeps values apart, so ("ab", "") and ("a", "b") give different texts.
    return QStringList{job.correctionStream, job.correctionFormat, job.softwareName, job.geoidFile,
                       job.userCoordinateSystem, job.receiverType, job.receiverSerial, job.antennaType, job.l1Offset}
        .join(QChar(0x1F));
}

} // namespace

void HandleJobComment(TZidUduReport& report, BodyState& state, const WalkPosition& pos)
{
    JobSetupState& job = state.job;
    const QString& line = pos.line;
    // The snapshot is taken only when the line account is active, because only that account uses
    // it.
    const QString before = report.Lines.active ? commentValues(job) : QString();

    StreamFromQuotes(report, job, line);
    if (StartsWithAscii(line, "--RTK Method:"))
        RtkMethod(report, job, line);
    SoftwareName(job, line);
    // The Polish label is looked for past its ASCII start only (a u"" literal is measured at each call).
    static const QString kGeoidPl = QStringLiteral("--Plik odstepów geoidy:");
    if ((StartsWithAscii(line, "--Plik odstep") && line.startsWith(kGeoidPl))
        || StartsWithAscii(line, "--Geoid Separation File:")) {
        const QString geoid = AfterColon(line);
        // A geoid comment with an empty value still prints a line when a file was known before.
        if (geoid != job.geoidFile) {
            StartCorrectionBlock(report);
            job.geoidFile = geoid;
            report.RpAddLine(TranslateMsg("msgVAGN", "Plik geoidy") + QStringLiteral(": ") + report.RpText(geoid));
        }
    }
    if (StartsWithAscii(line, "--Uzytkownika:") || StartsWithAscii(line, "--User Defined: ")) {
        const QString system = AfterColon(line);
        // The system is compared even when empty, the same as the geoid file.
        if (system != job.userCoordinateSystem) {
            StartCorrectionBlock(report);
            job.userCoordinateSystem = system;
            report.RpAddLine(TranslateMsg("msgCS", "Układ współrzędnych") + QStringLiteral(": ") + report.RpText(system));
        }
    }
    if (StartsWithAscii(line, "--Sprzet:") || StartsWithAscii(line, "--Equipment: "))
        Equipment(job, line);
    // Antenna values are always read; CheckBoxEQ decides only whether the receiver section is
    // printed.
    if (StartsWithAscii(line, "--Antenna Type:") || StartsWithAscii(line, "--Antenna:"))
        AntennaComment(report, job, line, report.Options.CheckBoxEQ);
    // The line is marked read only when at least one job value set by comments changed.
    if (report.Lines.active && commentValues(job) != before)
        MarkLine(report, pos.index, LineClass::Read, LineReason::JobValues);
}

} // namespace trelvio
