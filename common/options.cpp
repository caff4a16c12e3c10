/*
 * One table describes every saved report option. Each entry gives the control name, its kind, the
 * ReportOptions member it maps to through a pointer to member, the Polish caption and hint with
 * their translation keys, and the dialog group and page it belongs to. LoadConfig and SaveConfig
 * walk that table to read and write the shared settings file, using one section per control kind.
 * SetOptionFromText and OptionValueText convert between text and members, and SetOptionFromText
 * also replays the control's click, which keeps radio groups and dependent enabled flags
 * consistent. Report templates live in numbered slots of the ReportTemplates section, where CR and
 * LF are stored as #13 and #10.
 */
#include "common/options.h"

#include "common/language.h"
#include "common/settings.h"
#include "common/text.h"

#include <QFileInfo>

#include <algorithm>

namespace trelvio {

namespace {

using R = ReportOptions;

QString u(const char* text) { return QString::fromUtf8(text); }

// The caption key is "opt" plus the control name. A hint key ("opt<name>Hint") is set only for a
// non-empty hint, which lets OptionHint return empty for options without one.
OptionDescriptor describe(OptionDescriptor d, const char* group, const char* caption, const char* hint)
{
    const QString name = QLatin1String(d.name);
    d.captionKey = QStringLiteral("opt") + name;
    d.caption = u(caption);
    if (hint && *hint) {
        d.hintKey = d.captionKey + QStringLiteral("Hint");
        d.hint = u(hint);
    }
    d.group = QLatin1String(group);
    return d;
}

// The kind passed here, not the name, decides radio handling. The RadioButtonCo* entries are given
// CB, so checking one of them skips checkRadio and only runs its click handler.
OptionDescriptor flag(const char* name, OptionKind kind, bool R::*member, const char* group,
                      const char* caption, const char* hint = "")
{
    OptionDescriptor d;
    d.name = name;
    d.kind = kind;
    d.flag = member;
    return describe(d, group, caption, hint);
}

// lo and hi are the range SetOptionFromText clamps to. EditReportTemplate's lower bound is the
// exception and comes from the options at run time.
OptionDescriptor spin(const char* name, int lo, int hi, int R::*member, const char* group,
                      const char* label, const char* caption, const char* hint = "")
{
    OptionDescriptor d;
    d.name = name;
    d.kind = OptionKind::SpinEdit;
    d.minValue = lo;
    d.maxValue = hi;
    d.number = member;
    d.label = QLatin1String(label);
    return describe(d, group, caption, hint);
}

OptionDescriptor edit(const char* name, QString R::*member, const char* group, const char* label,
                      const char* caption, const char* hint = "")
{
    OptionDescriptor d;
    d.name = name;
    d.kind = OptionKind::Edit;
    d.text = member;
    d.label = QLatin1String(label);
    return describe(d, group, caption, hint);
}

constexpr OptionKind CB = OptionKind::CheckBox;
constexpr OptionKind RB = OptionKind::RadioButton;

// Group box object names.
constexpr const char* kSave = "GroupBoxSave";
constexpr const char* kPrecision = "GroupBoxPrecision";
constexpr const char* kStyle = "GroupBoxStyle";
constexpr const char* kContent = "GroupBoxContent";
constexpr const char* kAveraging = "GroupBoxAveraging";
constexpr const char* kDefaults = "GroupBoxDefaults";
constexpr const char* kWgs = "GroupBoxWGS";
constexpr const char* kErrors = "GroupBoxErrors";

// The table's order is the order in which LoadConfig reads options and SaveConfig writes them. Its
// last entry must stay EditReportTemplate, which is placed on the Template page below.
std::vector<OptionDescriptor> buildTable()
{
    std::vector<OptionDescriptor> t = {
        flag("RadioButtonTxtSaveDef", RB, &R::RadioButtonTxtSaveDef, kSave,
             "Zapisz plik TXT/HTML o tej samej nazwie i w tym samym folderze co plik źródłowy RAW"),
        spin("SpinEditPrecXY", 1, 4, &R::SpinEditPrecXY, kPrecision, "LabelPrecXY", " XY:"),
        spin("SpinEditPrecH", 1, 4, &R::SpinEditPrecH, kPrecision, "LabelPrecH", "H:"),
        spin("SpinEditPrecBL", 1, 9, &R::SpinEditPrecBL, kPrecision, "LabelPrecBL", "BL:"),
        flag("CheckBoxAutoRefresh", CB, &R::CheckBoxAutoRefresh, "", "Po kliknięciu OK odśwież raport"),
        flag("RadioButtonTxtMode", RB, &R::RadioButtonTxtMode, kStyle, "tekstowy"),
        flag("RadioButtonHtmlMode", RB, &R::RadioButtonHtmlMode, kStyle, "HTML"),
        flag("CheckBoxEQ", CB, &R::CheckBoxEQ, kContent, "Informacje o odbiorniku"),
        flag("CheckBoxES", CB, &R::CheckBoxES, kContent, "Elipsoida"),
        flag("CheckBoxPJ", CB, &R::CheckBoxPJ, kContent, "Odwzorowanie"),
        flag("CheckBoxDT", CB, &R::CheckBoxDT, kContent, "Transformacja"),
        flag("CheckBoxDTnowgs", CB, &R::CheckBoxDTnowgs, kContent, "Pomiń transformację jeśli WGS 84"),
        flag("CheckBoxHA", CB, &R::CheckBoxHA, kContent, "Wyrównanie poziome"),
        flag("CheckBoxVA", CB, &R::CheckBoxVA, kContent, "Wyrównanie pionowe"),
        flag("CheckBoxCS", CB, &R::CheckBoxCS, kContent, "System współrzędnych"),
        flag("CheckBoxBP", CB, &R::CheckBoxBP, kContent, "Stacje bazowe"),
        flag("CheckBoxBPinu", CB, &R::CheckBoxBPinu, kContent, "Pomiń nieużywane stacje bazowe"),
        flag("CheckBoxAvCoord", CB, &R::CheckBoxAvCoord, kAveraging, "Uśrednij pomiary wielokrotne",
             "W przypadku wielokrotnego pomiaru tego samego punktu, \n"
             "współrzędne są uśredniane i generowane jest zestawienie punktów uśrednionych."),
        edit("ValEditACRadius", &R::ValEditACRadius, kAveraging, "LabelSearchRadius", "Promień wyszukiwania:"),
        flag("CheckBoxAvCoordUseH", CB, &R::CheckBoxAvCoordUseH, kAveraging, "Uwzględnij H podczas wyszukiwania"),
        flag("CheckBoxAvCoordUseRMS", CB, &R::CheckBoxAvCoordUseRMS, kAveraging,
             "Uwzględnij błędy podczas uśredniania"),
        flag("CheckBoxCtrlPtsCoord", CB, &R::CheckBoxCtrlPtsCoord, kAveraging, "Pomiar kontrolny"),
        edit("EditCtrlPtSuffix", &R::EditCtrlPtSuffix, kAveraging, "LabelCtrlPtSuffix",
             "Przyrostek dla pikiet kontrolnych: "),
        spin("SpinEditDefECount", 1, 1000, &R::SpinEditDefECount, kDefaults, "LabelDefECount",
             "Domyślna liczba epok:",
             "Liczba epok wyświetlana w raporcie, jeśli w pliku RAW brak informacji na ten temat.\n"
             "Należy wpisać wartość ustawioną w oprogramowaniu kontrolera."),
        edit("EditDefElevationMaskAngle", &R::EditDefElevationMaskAngle, kDefaults, "LabelDefElevationMaskAngle",
             "Domyślny kąt maski elewacji:"),
        flag("RadioButtonCoGeo", CB, &R::RadioButtonCoGeo, kWgs, "geograficzne (B,L,H)"),
        flag("RadioButtonCoCar", CB, &R::RadioButtonCoCar, kWgs, "kartezjańskie (X,Y,Z)"),
        flag("RadioButtonCoCarD", CB, &R::RadioButtonCoCarD, kWgs, "kartezjańskie - przyrosty (dX, dY, dZ)"),
        flag("CheckBoxReduceELH", CB, &R::CheckBoxReduceELH, kWgs, "Uwzględnij wysokość anteny",
             "Jeśli włączone współrzędne i wektory WGS84 odnoszą się do punktu,\n"
             "w przeciwnym razie odnoszą się do odbiornika (nie uwzględniają wysokości anteny)."),
        flag("CheckBoxAH", CB, &R::CheckBoxAH, kContent, "Wysokość anteny przy każdej pikiecie"),
        flag("CheckBoxDate", CB, &R::CheckBoxDate, kContent, "Data pomiaru przy każdej pikiecie"),
        flag("CheckBoxGMT", CB, &R::CheckBoxGMT, kContent, "Pokaż czas GMT"),
        flag("CheckBoxCode", CB, &R::CheckBoxCode, kContent, "Pokaż KOD pikiety"),
        flag("CheckBoxDisplayWGS", CB, &R::CheckBoxDisplayWGS, kContent, "Pokaż współrzędne WGS84 pikiety"),
        flag("CheckBoxDisplayElevationMask", CB, &R::CheckBoxDisplayElevationMask, kContent, "Pokaż maskę elewacji",
             "Wyświetla dodatkową kolumnę EMA (Elevation Mask Angle, kąt odcięcia horyzontu)"),
        flag("CheckBoxPtLstRMS", CB, &R::CheckBoxPtLstRMS, kErrors, "Pokaż błędy w wykazie współrzędnych"),
        flag("CheckBoxCalcPts", CB, &R::CheckBoxCalcPts, kContent, "Obliczenia punktów (wcięcia, domiary...)"),
        flag("CheckBoxLineSummary", CB, &R::CheckBoxLineSummary, kContent, "Podsumowanie wierszy pliku RAW",
             "Dodaje do raportu wiersz z liczbą wczytanych wierszy pliku RAW i wierszy nieużytych\n"
             "(szczegóły podaje polecenie trelvio-cli check)."),
        flag("RadioButtonRMS", RB, &R::RadioButtonRMS, kErrors, "RMS2D, RMS1D"),
        flag("RadioButtonMp", RB, &R::RadioButtonMp, kErrors, "mp, mh"),
        flag("CheckBoxUseCRD", CB, &R::CheckBoxUseCRD, kContent, "Pobierz współrzędne wynikowe z pliku CRD",
             "Współrzędne wynikowe nie są pobierane z pliku RW5, \n"
             "tylko z bazy współrzędnych programu SurvCE zapisanej w pliku CRD."),
        flag("CheckBoxUseLOC", CB, &R::CheckBoxUseLOC, kContent, "Uwzględnij pliki LOC, SYS, INF",
             "Program sprawdza, czy istnieje plik INF (SurvCE) i w razie potrzeby generuje\n"
             "zestawienie punktów dostosowania (lokalizacja) na podstawie plików SYS i LOC."),
        flag("CheckBoxSeal", CB, &R::CheckBoxSeal, kContent, "Pieczęć raportu (sumy kontrolne SHA-256)",
             "Na końcu raportu dopisywana jest pieczęć: sumy kontrolne SHA-256 pliku RAW, użytych plików\n"
             "towarzyszących i ustawień oraz wersja programu. Polecenie trelvio-cli verify ją sprawdza."),
        spin("EditReportTemplate", 0, 100, &R::EditReportTemplate, "", "LabelReportTemplate", "Numer szablonu:"),
    };
    // An option whose group is not in OptionGroups, such as the empty group of
    // CheckBoxAutoRefresh, stays on the Below page. The others take their group's page.
    for (OptionDescriptor& d : t) {
        d.page = OptionPage::Below;
        for (const OptionGroup& g : OptionGroups())
            if (g.name == d.group)
                d.page = g.page;
    }
    // This relies on EditReportTemplate being the last entry. An option appended after it would
    // take its page instead.
    t.back().page = OptionPage::Template;
    return t;
}

OptionGroup group(const char* name, const char* caption)
{
    // Every group is put on the Options page, with its caption key being "opt" plus the group's
    // object name.
    return {QLatin1String(name), OptionPage::Options, QStringLiteral("opt") + QLatin1String(name), u(caption)};
}

} // namespace

const std::vector<OptionGroup>& OptionGroups()
{
    static const std::vector<OptionGroup> groups = {
        group(kContent, "Zawartość raportu"),
        group(kWgs, "Współrzędne WGS 84"),
        group(kErrors, "Błędy położenia i wysokości"),
        group(kPrecision, "Precyzja wyświetlania:"),
        group(kAveraging, "Pomiary wielokrotne i kontrolne"),
        group(kDefaults, "Wartości domyślne"),
        group(kStyle, "Styl raportu"),
        group(kSave, "Zapis pliku z raportem"),
    };
    return groups;
}

const std::vector<OptionDescriptor>& OptionTable()
{
    // Built on first use. buildTable calls OptionGroups, whose own static is then initialised on
    // demand, so no order between the two statics has to be arranged.
    static const std::vector<OptionDescriptor> table = buildTable();
    return table;
}

QString OptionCaption(const OptionDescriptor& d) { return TranslateMsg(d.captionKey, d.caption); }

QString OptionHint(const OptionDescriptor& d)
{
    return d.hintKey.isEmpty() ? QString() : TranslateMsg(d.hintKey, d.hint);
}

QString OptionGroupCaption(const OptionGroup& g) { return TranslateMsg(g.captionKey, g.caption); }

// This is a linear, case-insensitive search that returns the first match, or nullptr for an
// unknown name.
const OptionDescriptor* FindOption(const QString& name)
{
    for (const OptionDescriptor& d : OptionTable())
        if (name.compare(QLatin1String(d.name), Qt::CaseInsensitive) == 0)
            return &d;
    return nullptr;
}

// These section names group the stored values by control kind. An out-of-range kind gives an empty
// name.
QString OptionSection(OptionKind kind)
{
    switch (kind) {
    case OptionKind::CheckBox: return QStringLiteral("TCheckBox");
    case OptionKind::RadioButton: return QStringLiteral("TRadioButton");
    case OptionKind::SpinEdit: return QStringLiteral("TSpinEdit");
    case OptionKind::Edit: return QStringLiteral("TEdit");
    }
    return {};
}

// Derives each dependent control's enabled flag from its master check box. Example: with
// CheckBoxBP false and RadioButtonCoCarD true, the result is RadioButtonCoCar true,
// RadioButtonCoCarD false and RadioButtonCoCarDEnabled false.
void UpdateOptionStates(ReportOptions& o)
{
    o.CheckBoxDTnowgsEnabled = o.CheckBoxDT;
    o.CheckBoxBPinuEnabled = o.CheckBoxBP;
    o.AvCoordControlsEnabled = o.CheckBoxAvCoord;
    if (!o.CheckBoxBP && o.RadioButtonCoCarD) {
        // Increments from a base need the base stations.
        o.RadioButtonCoCar = true;
        o.RadioButtonCoCarD = false;
    }
    o.RadioButtonCoCarDEnabled = o.CheckBoxBP;
    o.CtrlPtSuffixEnabled = o.CheckBoxCtrlPtsCoord;
}

void RadioButtonCoCarClick(ReportOptions& o)
{
    // Checking Cartesian coordinates clears increments. RadioButtonCoGeo is not touched here.
    if (o.RadioButtonCoCar)
        o.RadioButtonCoCarD = false;
}

void RadioButtonCoCarDClick(ReportOptions& o)
{
    if (o.RadioButtonCoCarD)
        o.RadioButtonCoCar = false;
}

namespace {

// Checking a radio button unchecks the others of its group, as the toolkit does.
void checkRadio(ReportOptions& o, bool R::*member)
{
    // Each group is a pair. A member that appears in no pair clears nothing.
    struct Group {
        bool R::*a;
        bool R::*b;
    };
    static const Group groups[] = {
        {&R::RadioButtonTxtSaveDef, &R::RadioButtonTxtSaveAs},
        {&R::RadioButtonTxtMode, &R::RadioButtonHtmlMode},
        {&R::RadioButtonRMS, &R::RadioButtonMp},
    };
    for (const Group& g : groups) {
        if (g.a == member)
            o.*(g.b) = false;
        if (g.b == member)
            o.*(g.a) = false;
    }
}

// What a click on the control does after its state changed.
void runClickHandler(ReportOptions& o, const OptionDescriptor& d)
{
    const QLatin1String name(d.name);
    // Only these check boxes change dependent states, so only they recompute the enabled flags.
    if (name == QLatin1String("CheckBoxDT") || name == QLatin1String("CheckBoxBP")
        || name == QLatin1String("CheckBoxAvCoord") || name == QLatin1String("CheckBoxCalcPts")
        || name == QLatin1String("CheckBoxCtrlPtsCoord"))
        UpdateOptionStates(o);
    else if (name == QLatin1String("RadioButtonCoCar"))
        RadioButtonCoCarClick(o);
    else if (name == QLatin1String("RadioButtonCoCarD"))
        RadioButtonCoCarDClick(o);
}

} // namespace

bool SetOptionFromText(ReportOptions& o, const OptionDescriptor& d, const QString& value)
{
    // Numbers are parsed from the trimmed text, but an Edit value is stored exactly as given, with
    // its blanks.
    const QString v = value.trimmed();
    bool ok = false;
    switch (d.kind) {
    case OptionKind::CheckBox:
    case OptionKind::RadioButton: {
        // Any non-zero integer counts as checked. Text that is not an integer returns false and
        // leaves the member unchanged.
        const int n = v.toInt(&ok);
        if (!ok)
            return false;
        const bool checked = n != 0;
        // An unchanged flag returns here, so neither the radio group nor the click handler runs.
        // LoadConfig depends on this when a key is missing.
        if (o.*(d.flag) == checked)
            return true;
        o.*(d.flag) = checked;
        // Unchecking a radio button leaves its partner as it was.
        if (d.kind == OptionKind::RadioButton && checked)
            checkRadio(o, d.flag);
        runClickHandler(o, d);
        return true;
    }
    case OptionKind::SpinEdit: {
        const int n = v.toInt(&ok);
        if (!ok)
            return false;
        // Example: "500" for SpinEditPrecXY becomes 4. For EditReportTemplate, "0" stays 0 while
        // EditReportTemplateMin is still 0, which LoadConfig uses to detect first-run set-up.
        const int lo = d.number == &R::EditReportTemplate ? o.EditReportTemplateMin : d.minValue;
        o.*(d.number) = std::clamp(n, lo, d.maxValue);
        return true;
    }
    case OptionKind::Edit:
        o.*(d.text) = value;
        return true;
    }
    return false;
}

// This is the inverse of SetOptionFromText. Flags give "1" or "0", and numbers give decimal text.
QString OptionValueText(const ReportOptions& o, const OptionDescriptor& d)
{
    switch (d.kind) {
    case OptionKind::CheckBox:
    case OptionKind::RadioButton: return o.*(d.flag) ? QStringLiteral("1") : QStringLiteral("0");
    case OptionKind::SpinEdit: return QString::number(o.*(d.number));
    case OptionKind::Edit: return o.*(d.text);
    }
    return {};
}

const QStringList& DefaultTemplates()
{
    // The defaults are already held in the stored #13#10 form, so LoadConfig writes them without
    // EncodeTemplate.
    static const QStringList templates = {
        QStringLiteral("Data: $DATAR#13#10Firma:#13#10#13#10#13#10#13#10RAPORT Z POMIARÓW GNSS#13#10======================#13#10#13#10$RAPORT#13#10"),
        QStringLiteral("Data: $DATAR#13#10Firma:#13#10#13#10#13#10#13#10RAPORT Z POMIARÓW GNSS#13#10======================#13#10#13#10$RAPORT#13#10#13#10Wykaz współrzędnych punktów pomierzonych#13#10========================================#13#10$WYKAZ_WSP"),
        QStringLiteral("Data: $DATAR#13#10Firma:#13#10#13#10#13#10#13#10DZIENNIK OBSERWACYJNY Z POMIARÓW $RT?#13#10====================================#13#10#13#10Wykorzystania sieć poprawek: #13#10Nazwa użytkownika dostępowego do systemu: #13#10Zapis surowych obserwacji: NIE#13#10$EUPOS_INFO#13#10#13#10$RAPORT#13#10#13#10LEGENDA:#13#10k – punkt kontrolny pomierzony za pomocą pomiarów GNSS#13#10k$PRZYR_PKT_KONTR – punkt kontrolny k pomierzony za pomocą pomiarów GNSS przy ponownej inicjalizacji odbiornika#13#10Czas – czas lokalny rozpoczęcia pomiaru punktu#13#10Tryb – typ rozwiązania nieoznaczoności (Fix - tryb precyzyjny RTK)#13#10dX, dY, dZ – przyrosty współrzędnych kartezjańskich w układzie WGS84#13#10x, y – współrzędne w lokalnym układzie współrzędnych#13#10h – wysokość normalna#13#10E - liczba obserwacji#13#10Sat - liczba śledzonych satelitów, na podstawie których została wyznaczona pozycja#13#10PDOP - parametr rozmieszczenia geometrycznego satelitów#13#10Rms2D – (Root Mean Square) odchylenie standardowe średniej dla współrzędnych płaskich (poziom ufności 68%)#13#10Rms1D – (Root Mean Square) odchylenie standardowe średniej dla wysokości (poziom ufności 68%)#13#10Kod - informacja o pomierzonej pikiecie #13#10#13#10#13#10Wykaz współrzędnych punktów pomierzonych#13#10========================================#13#10$WYKAZ_WSP"),
    };
    return templates;
}

// Round trip: "a\r\nb" is encoded as "a#13#10b" and decoded back.
QString DecodeTemplate(const QString& stored)
{
    QString t = stored;
    ReplaceAll(t, QStringLiteral("#10"), QStringLiteral("\n"));
    ReplaceAll(t, QStringLiteral("#13"), QStringLiteral("\r"));
    return t;
}

QString EncodeTemplate(const QString& text)
{
    QString t = text;
    ReplaceAll(t, QStringLiteral("\n"), QStringLiteral("#10"));
    ReplaceAll(t, QStringLiteral("\r"), QStringLiteral("#13"));
    return t;
}

namespace {

// The memo's text: its lines each followed by CR LF.
QString memoText(const QStringList& lines)
{
    // An empty list gives empty text, which writeTemplateSlot then declines to write.
    QString t;
    for (const QString& l : lines)
        t += l + QStringLiteral("\r\n");
    return t;
}

QStringList memoLines(const QString& text)
{
    QString t = text;
    // CR LF and lone CR both become LF. One trailing empty piece, left by the final line end, is
    // dropped. Example: "a\r\n\r\n" gives "a" followed by one empty line.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (t.isEmpty())
        return {};
    QStringList lines = t.split(QLatin1Char('\n'));
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

void writeTemplateSlot(int slot, const QString& text)
{
    // Empty text is never written, so clearing a memo never erases a stored slot.
    if (text.isEmpty())
        return;
    IniWriteString(QStringLiteral("ReportTemplates"), QString::number(slot), EncodeTemplate(text));
}

// A slot with a stored template. First-run set-up writes only into the others: a file whose
// slot number is missing or unreadable may still hold the user's templates.
bool slotHoldsTemplate(int slot)
{
    return !IniReadString(QStringLiteral("ReportTemplates"), QString::number(slot), QString()).isEmpty();
}

} // namespace

void LoadConfig(ReportOptions& o, bool languageIsPolish)
{
    // Whether the file exists is checked before the shared file is opened. Without a file the
    // options keep their defaults and only template set-up runs.
    const bool exists = QFileInfo::exists(GetIniFilePath());
    IniOpenShared();
    if (exists) {
        for (const OptionDescriptor& d : OptionTable()) {
            // The current value is the default, so a missing key sets the same value again and
            // changes nothing.
            const QString current = OptionValueText(o, d);
            SetOptionFromText(o, d, IniReadString(OptionSection(d.kind), QLatin1String(d.name), current));
        }
    }
    // A template number of 0 marks first-run set-up. Slot 1 becomes current, old memo lines are
    // moved into slot 1, and the built-in templates fill the free slots after it.
    if (o.EditReportTemplate == 0) {
        o.EditReportTemplate = 1;
        IniWriteString(QStringLiteral("TSpinEdit"), QStringLiteral("EditReportTemplate"), QStringLiteral("1"));
        QStringList older;
        for (int i = 0;; ++i) {
            // The control-character sentinel detects a missing key. Reading stops at the first gap
            // in the numbering 0, 1, 2 and so on.
            const QString missing = QStringLiteral("\x01missing");
            QString v = IniReadString(QStringLiteral("MemoReportTemplate"), QString::number(i), missing);
            if (v == missing)
                break;
            if (v.size() >= 2 && v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"')))
                v = v.mid(1, v.size() - 2);
            older << v;
        }
        IniCloseShared();
        IniOpenShared();
        // a is the first slot for the defaults. Example: with old lines present and Polish chosen,
        // slots 2, 3 and 4 receive the three defaults, skipping any slot that already holds one.
        int a = 1;
        if (!older.isEmpty()) {
            if (!slotHoldsTemplate(1))
                writeTemplateSlot(1, memoText(older));
            a = 2;
        }
        // Other languages get no built-in templates, only the migrated lines.
        if (languageIsPolish)
            for (int i = 0; i < DefaultTemplates().size(); ++i)
                if (!slotHoldsTemplate(a + i))
                    IniWriteString(QStringLiteral("ReportTemplates"), QString::number(a + i), DefaultTemplates().at(i));
        IniCloseShared();
    } else {
        IniCloseShared();
    }
    // From here on the template number cannot go below 1, neither from later SetOptionFromText
    // calls nor from a stored 0.
    o.EditReportTemplateMin = 1;
    o.EditReportTemplate = std::max(o.EditReportTemplate, 1);
    LoadTemplate(o, o.EditReportTemplate);
}

void SaveConfig(const ReportOptions& o)
{
    IniOpenShared();
    for (const OptionDescriptor& d : OptionTable())
        IniWriteString(OptionSection(d.kind), QLatin1String(d.name), OptionValueText(o, d));
    IniCloseShared();
}

void LoadTemplate(ReportOptions& o, int slot)
{
    // A slot that is missing or empty gives the single line "$RAPORT", so the memo is never left
    // empty.
    o.MemoReportTemplate.clear();
    const QString stored = IniReadString(QStringLiteral("ReportTemplates"), QString::number(slot), QString());
    if (!stored.isEmpty())
        o.MemoReportTemplate = memoLines(DecodeTemplate(stored));
    if (o.MemoReportTemplate.isEmpty())
        o.MemoReportTemplate << QStringLiteral("$RAPORT");
}

void SaveTemplate(const ReportOptions& o)
{
    // The memo goes into the current slot. An empty memo writes nothing and leaves the slot's
    // previous text in place.
    writeTemplateSlot(o.EditReportTemplate, memoText(o.MemoReportTemplate));
}

} // namespace trelvio
