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

QString Msg(const char* key, const char* def)
{
    return TranslateMsg(QLatin1String(key), QString::fromUtf8(def));
}

QString Field(const BodyState& state, const WalkPosition& pos, const char* key)
{
    return ReadRawField(state, pos.line, QLatin1String(key));
}

// " label: value" with the value escaped in HTML style (it comes from the raw file).
void Label(TZidUduReport& report, const QString& label, const QString& value)
{
    report.RpAddLabel(label, report.RpText(value));
}

void Title(TZidUduReport& report, const QString& title)
{
    report.RpAddLine(report.RpBold(title));
}

bool ReadsZero(const QString& text) { return ParseFloat(text) == 0; }

// Integer value of a code field; anything that is not an integer counts as 0.
int CodeValue(const QString& text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : 0;
}

// Correction-source lines form one block: a fresh block starts with an empty line.
void StartCorrectionBlock(TZidUduReport& report)
{
    if (report.mode != ModeCorrectionSource)
        report.RpAddEmptyLine();
    report.mode = ModeCorrectionSource;
}

void SetStreamName(TZidUduReport& report, JobSetupState& job, const QString& name)
{
    job.correctionStream = name;
    report.SetCorrectionStreamName(name);
}

// Text after the first ":" of the line, trimmed.
QString AfterColon(const QString& line)
{
    const qsizetype c = line.indexOf(QLatin1Char(':'));
    return c < 0 ? QString() : line.mid(c + 1).trimmed();
}

// Offsets in antenna comments are metres, or millimetres when above 1.
QString AntennaOffset(const QString& text)
{
    const double v = static_cast<double>(ParseFloat(text));
    return v > 1 ? FormatFixed(4, v / 1000) : text;
}

void StreamFromQuotes(TZidUduReport& report, JobSetupState& job, const QString& line)
{
    const qsizetype first = line.indexOf(QLatin1Char('\''));
    if (first < 0)
        return;
    const QString rest = line.mid(first + 1);
    const qsizetype second = rest.indexOf(QLatin1Char('\''));   // 0-based: needs 2 or more
    if (second < 2)
        return;
    const QString name = rest.left(second);
    if (name.contains(QLatin1String("VRS")) || name.contains(QLatin1String("FKP"))
        || name.contains(QLatin1String("MAC")))
        SetStreamName(report, job, name);
}

void RtkMethod(TZidUduReport& report, JobSetupState& job, const QString& line)
{
    const QString work = QLatin1Char(',') + line;
    const QString format = GetField(work, QStringLiteral("--RTK Method: "));
    if (format != job.correctionFormat) {
        StartCorrectionBlock(report);
        job.correctionFormat = format;
        report.RpAddLine(Msg("msgRtkMethod", "Format poprawek") + QStringLiteral(": ") + report.RpText(format));
    }
    // A comment without a network names no stream and keeps the one already known.
    const QString network = GetField(work, QStringLiteral(" Network: "));
    if (!network.isEmpty() && network != job.correctionStream) {
        StartCorrectionBlock(report);
        SetStreamName(report, job, network);
        report.RpAddLine(Msg("msgSNT", "Strumień poprawek") + QStringLiteral(": ") + report.RpText(network));
    }
}

void SoftwareName(JobSetupState& job, const QString& line)
{
    if (!job.softwareName.isEmpty())
        return;
    if (line.contains(QLatin1String("SurvCE Version ")) || line.contains(QLatin1String("FieldGenius v"))
        || line.startsWith(QLatin1String("--FAST Survey Version"))) {
        job.softwareName = line.startsWith(QLatin1String("--")) ? line.mid(2) : line;
    } else if (line.startsWith(QLatin1String("--wersja programu: "))) {
        job.softwareName = QStringLiteral("Survey Pro") + line.mid(18);
    }
}

void Equipment(JobSetupState& job, const QString& line)
{
    const QString work = QLatin1Char(',') + ReplacedAll(line, QStringLiteral(" SN:"), QStringLiteral(",SN"));
    QString type = GetField(work, QStringLiteral("--Sprzet:")).trimmed();
    if (type.isEmpty())
        type = GetField(work, QStringLiteral("--Equipment:")).trimmed();
    job.receiverType = type;
    job.receiverSerial = GetField(work, QStringLiteral("SN"));
}

void AntennaComment(TZidUduReport& report, JobSetupState& job, const QString& line)
{
    const QString work = QLatin1Char(',') + line;
    QString antenna = GetField(work, QStringLiteral("--Antenna Type:"));
    if (antenna.isEmpty())
        antenna = GetField(work, QStringLiteral("--Antenna:"));
    for (const char* junk : {"NONE", "[", "]", "Desc="})
        antenna.remove(QLatin1String(junk));
    antenna = antenna.trimmed();
    if (antenna == job.antennaType)
        return;
    job.antennaType = antenna;
    report.RpAddEmptyLine();
    Title(report, Msg("msgEQ", "Odbiornik GPS"));
    if (!job.receiverType.isEmpty())
        Label(report, Msg("msgEQRX", "Typ odbiornika"), job.receiverType);
    if (!job.receiverSerial.isEmpty())
        Label(report, Msg("msgEQRS", "Numer seryjny odbiornika"), job.receiverSerial);
    Label(report, Msg("msgEQAT", "Typ anteny"), antenna);
    QString l1 = GetField(work, QStringLiteral("L1"));
    if (l1.isEmpty())
        l1 = GetField(work, QStringLiteral("NGS_L1"));
    job.l1Offset = AntennaOffset(l1);
    if (!ReadsZero(job.l1Offset))
        Label(report, Msg("msgEQVO", "Przesunięcie L1"), ReformatNumber(job.l1Offset, 0, 3));
    QString l2 = GetField(work, QStringLiteral("L2"));
    if (l2.isEmpty())
        l2 = GetField(work, QStringLiteral("NGS_L2"));
    l2 = AntennaOffset(l2);
    if (!ReadsZero(l2))
        Label(report, Msg("msgEQHO", "Przesunięcie L2"), ReformatNumber(l2, 0, 3));
    if (!job.softwareName.isEmpty())
        Label(report, Msg("msgIntSoftName", "Nazwa oprogramowania wewnętrznego"), job.softwareName);
}

} // namespace

double JobSetupState::l1OffsetValue() const { return static_cast<double>(ParseFloat(l1Offset)); }

bool IsNetworkStream(const QString& streamName)
{
    for (const char* mark : {"_VRS", "VRS_", "_MAC", "MAC_"})
        if (streamName.contains(QLatin1String(mark)))
            return true;
    return false;
}

QString ProjectionName(const QString& tp)
{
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
    if (date == job.lastDate)
        return;
    if (!report.Options.CheckBoxDate || job.lastDate.isEmpty()) {
        report.RpAddEmptyLine();
        report.RpAddLine(Msg("msgDate", "Data") + QStringLiteral(": ") + report.RpText(date));
    }
    job.lastDate = date;
}

void HandleJB(TZidUduReport& report, BodyState& state, const WalkPosition& pos)
{
    JobSetupState& job = state.job;
    const QString name = Field(state, pos, "NM");
    if (!name.isEmpty() && name != job.projectName) {
        job.projectName = name;
        report.RpAddEmptyLine();
        Title(report, Msg("msgJBNM", "Nazwa projektu") + QStringLiteral(": ") + report.RpText(name));
    }
    const QString date = Field(state, pos, "DT");
    if (!date.isEmpty() && date != job.jobDate) {
        job.jobDate = date;
        const QStringList parts = date.split(QLatin1Char('-'));
        auto part = [&](int i) { return i < parts.size() ? parts[i] : QString(); };
        EmitDateLine(report, state, part(1) + QLatin1Char('-') + part(0) + QLatin1Char('-') + part(2));
    }
}

void HandleES(TZidUduReport& report, BodyState& state, const WalkPosition& pos)
{
    if (!report.Options.CheckBoxES)
        return;
    const QString em = Field(state, pos, "EM");
    if (em.isEmpty() || em == state.job.ellipsoid)
        return;
    state.job.ellipsoid = em;
    report.RpAddEmptyLine();
    report.RpAddLine(Msg("msgESEM", "Elipsoida") + QStringLiteral(": ") + report.RpText(em));
}

void HandlePJ(TZidUduReport& report, BodyState& state, const WalkPosition& pos)
{
    if (!report.Options.CheckBoxPJ || pos.line == state.job.pjLine)
        return;
    state.job.pjLine = pos.line;
    const QString la = Field(state, pos, "LA");
    const QString ln = Field(state, pos, "LN");
    const QString n = Field(state, pos, "N ");
    const QString e = Field(state, pos, "E ");
    if (la.isEmpty() || ln.isEmpty() || n.isEmpty() || e.isEmpty())
        return;
    report.RpAddEmptyLine();
    Title(report, Msg("msgPJTP", "Odwzorowanie") + QStringLiteral(": ") + ProjectionName(Field(state, pos, "TP")));
    Label(report, Msg("msgPJLA", "Punkt główny N/S"), la);
    Label(report, Msg("msgPJLN", "Punkt główny W/E"), ln);
    Label(report, Msg("msgPJN", "Przesunięcie N/S"), n);
    Label(report, Msg("msgPJE", "Przesunięcie W/E"), e);
    Label(report, Msg("msgPJSC", "Skala"), Field(state, pos, "SC"));
}

void HandleDT(TZidUduReport& report, BodyState& state, const WalkPosition& pos)
{
    JobSetupState& job = state.job;
    if (!report.Options.CheckBoxDT || pos.line == job.dtLine)
        return;
    job.dtLine = pos.line;
    QString name;
    switch (CodeValue(Field(state, pos, "DA"))) {
    case 513: name = Msg("msgDTDA513", "Mołodeński"); break;
    case 514: name = Msg("msgDTDA514", "Regresja wielokrotna"); break;
    case 515: name = Msg("msgDTDA515", "7-parametrowa"); break;
    case 516: name = Msg("msgDTDA516", "Siatka"); break;
    case 517: name = Msg("msgDTDA517", "WGS84"); break;
    default: break;
    }
    job.wgs84Datum = name.isEmpty() || name == QLatin1String("WGS84");
    if (job.wgs84Datum && report.Options.CheckBoxDTnowgs)
        return;
    report.RpAddEmptyLine();
    Title(report, Msg("msgDT", "Transformacja (Datum)"));
    if (!name.isEmpty())
        Label(report, Msg("msgDTDA", "Typ transformacji"), name);
    Label(report, Msg("msgDTRD", "Półoś główna"), Field(state, pos, "RD"));
    Label(report, Msg("msgDTIF", "Spłaszczenie"), Field(state, pos, "IF"));
    Label(report, Msg("msgDTOX", "Rotacja X"), Field(state, pos, "OX"));
    Label(report, Msg("msgDTOY", "Rotacja Y"), Field(state, pos, "OY"));
    Label(report, Msg("msgDTOZ", "Rotacja Z"), Field(state, pos, "OZ"));
    Label(report, Msg("msgDTLX", "Translacja X"), Field(state, pos, "LX"));
    Label(report, Msg("msgDTLY", "Translacja Y"), Field(state, pos, "LY"));
    Label(report, Msg("msgDTLZ", "Translacja Z"), Field(state, pos, "LZ"));
    Label(report, Msg("msgDTSP", "Skala (ppm)"), Field(state, pos, "SP"));
}

void HandleHA(TZidUduReport& report, BodyState& state, const WalkPosition& pos)
{
    if (!report.Options.CheckBoxHA || pos.line == state.job.haLine)
        return;
    state.job.haLine = pos.line;
    FlushCalibrationSummary(report, state);
    QString scale = Field(state, pos, "SF");
    if (scale.isEmpty())
        scale = Field(state, pos, "SC");
    const QString e = Field(state, pos, "E ");
    const QString n = Field(state, pos, "N ");
    const QString te = Field(state, pos, "TE");
    const QString th = Field(state, pos, "TH");
    if (scale.isEmpty())
        return;
    if (ParseFloat(scale) == 1 && ReadsZero(e) && ReadsZero(n) && ReadsZero(th) && ReadsZero(te))
        return;
    report.RpAddEmptyLine();
    Title(report, Msg("msgHA", "Wyrównanie poziome"));
    Label(report, Msg("msgHAE", "Punkt główny E"), e);
    Label(report, Msg("msgHAN", "Punkt główny N"), n);
    Label(report, Msg("msgHATE", "Przesunięcie E"), te);
    Label(report, Msg("msgHATH", "Przesunięcie N"), th);
    Label(report, Msg("msgHART", "Rotacja"), Field(state, pos, "RT"));
    Label(report, Msg("msgHASF", "Współczynnik zm. skali"), scale);
}

void HandleVA(TZidUduReport& report, BodyState& state, const WalkPosition& pos)
{
    if (!report.Options.CheckBoxVA || pos.line == state.job.vaLine)
        return;
    state.job.vaLine = pos.line;
    FlushCalibrationSummary(report, state);
    const QString n = Field(state, pos, "N ");
    const QString e = Field(state, pos, "E ");
    const QString lz = Field(state, pos, "LZ");
    const QString so = Field(state, pos, "SO");
    const QString sa = Field(state, pos, "SA");
    const QString gn = Field(state, pos, "GN");
    if (n.isEmpty() && e.isEmpty() && lz.isEmpty() && so.isEmpty() && sa.isEmpty() && gn.isEmpty())
        return;
    report.RpAddEmptyLine();
    Title(report, Msg("msgVA", "Wyrównanie pionowe"));
    const QString kind = Msg("msgVAPV", "Rodzaj wyrównania");
    switch (CodeValue(Field(state, pos, "PV"))) {
    case 1: report.RpAddLabel(kind, Msg("msgVAPV1", "płaszczyzna pochyła")); break;
    case 2: report.RpAddLabel(kind, Msg("msgVAPV2", "model geoidy")); break;
    case 3: report.RpAddLabel(kind, Msg("msgVAPV3", "kombinowany")); break;
    default: break;
    }
    if (!gn.isEmpty())
        Label(report, Msg("msgVAGN", "Plik geoidy"), gn);
    if (ReadsZero(e) && ReadsZero(n) && ReadsZero(sa) && ReadsZero(so) && ReadsZero(lz))
        return;
    Label(report, Msg("msgVAE", "Punkt główny E"), e);
    Label(report, Msg("msgVAN", "Punkt główny N"), n);
    Label(report, Msg("msgVASA", "Pochylenie E"), sa);
    Label(report, Msg("msgVASO", "Pochylenie N"), so);
    Label(report, Msg("msgVALZ", "Stała wyr."), lz);
}

void HandleCS(TZidUduReport& report, BodyState& state, const WalkPosition& pos)
{
    if (!report.Options.CheckBoxCS || pos.line == state.job.csLine)
        return;
    state.job.csLine = pos.line;
    const QString zn = Field(state, pos, "ZN");
    if (zn.isEmpty())
        return;
    report.RpAddEmptyLine();
    Title(report, Msg("msgCS", "System Współrzędnych"));
    Label(report, Msg("msgCSZG", "System"), Field(state, pos, "ZG"));
    Label(report, Msg("msgCSZN", "Strefa"), zn);
    const QString dn = Field(state, pos, "DN");
    if (!dn.isEmpty())
        Label(report, Msg("msgCSDN", "Odniesienie"), dn);
}

void HandleRX(TZidUduReport&, BodyState& state, const WalkPosition& pos)
{
    state.job.pendingAntennaHeight = Field(state, pos, "RA");
}

void HandleEQ(TZidUduReport& report, BodyState& state, const WalkPosition& pos)
{
    JobSetupState& job = state.job;
    if (!report.Options.CheckBoxEQ)
        return;
    const QString rs = Field(state, pos, "RS");
    if (rs.isEmpty() || rs == job.receiverSerial)
        return;
    job.receiverType = Field(state, pos, "RX");
    job.receiverSerial = rs;
    QString vo = Field(state, pos, "VO");
    const qsizetype star = vo.indexOf(QLatin1Char('*'));
    if (star > 0)
        vo = vo.left(star);
    job.l1Offset = vo;

    report.RpAddEmptyLine();
    Title(report, Msg("msgEQ", "Odbiornik GPS"));
    Label(report, Msg("msgEQRX", "Typ odbiornika"), job.receiverType);
    Label(report, Msg("msgEQRS", "Numer seryjny odbiornika"), job.receiverSerial);
    Label(report, Msg("msgEQAT", "Typ anteny"), Field(state, pos, "AT"));
    const QString ts = Field(state, pos, "TS");
    if (!ts.isEmpty())
        Label(report, Msg("msgEQTS", "Numer seryjny anteny"), ts);
    if (!job.pendingAntennaHeight.isEmpty())
        report.RpAddLabel(Msg("msgRXRA", "Wysokość anteny"),
                          FormatFixed(3, static_cast<double>(ParseFloat(job.pendingAntennaHeight)) - job.l1OffsetValue()));
    if (job.l1OffsetValue() != 0)
        Label(report, Msg("msgEQVO", "Przesunięcie L1"), ReformatNumber(job.l1Offset, 0, 3));
    const QString ho = Field(state, pos, "HO");
    if (!ReadsZero(ho))
        Label(report, Msg("msgEQHO", "Przesunięcie L2"), ReformatNumber(ho, 0, 3));
    if (!job.correctionStream.isEmpty())
        Label(report, Msg("msgSNT", "Strumień poprawek"), job.correctionStream);
    if (!job.softwareName.isEmpty())
        Label(report, Msg("msgIntSoftName", "Nazwa oprogramowania wewnętrznego"), job.softwareName);
    job.pendingAntennaHeight.clear();
}

void HandleJobComment(TZidUduReport& report, BodyState& state, const WalkPosition& pos)
{
    JobSetupState& job = state.job;
    const QString& line = pos.line;
    StreamFromQuotes(report, job, line);
    if (line.startsWith(QLatin1String("--RTK Method:")))
        RtkMethod(report, job, line);
    SoftwareName(job, line);
    if (line.startsWith(QLatin1String("--Plik odstepów geoidy:")) || line.startsWith(QLatin1String("--Geoid Separation File:"))) {
        const QString geoid = AfterColon(line);
        if (geoid != job.geoidFile) {
            StartCorrectionBlock(report);
            job.geoidFile = geoid;
            report.RpAddLine(Msg("msgVAGN", "Plik geoidy") + QStringLiteral(": ") + report.RpText(geoid));
        }
    }
    if (line.startsWith(QLatin1String("--Uzytkownika:")) || line.startsWith(QLatin1String("--User Defined: "))) {
        const QString system = AfterColon(line);
        if (system != job.userCoordinateSystem) {
            StartCorrectionBlock(report);
            job.userCoordinateSystem = system;
            report.RpAddLine(Msg("msgCS", "Układ współrzędnych") + QStringLiteral(": ") + report.RpText(system));
        }
    }
    if (line.startsWith(QLatin1String("--Sprzet:")) || line.startsWith(QLatin1String("--Equipment: ")))
        Equipment(job, line);
    if ((line.startsWith(QLatin1String("--Antenna Type:")) || line.startsWith(QLatin1String("--Antenna:")))
        && report.Options.CheckBoxEQ)
        AntennaComment(report, job, line);
}

} // namespace trelvio
