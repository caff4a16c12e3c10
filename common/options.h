#pragma once
// The report options: one value holding every option under its control name, one table of
// descriptors that drives loading, saving and the command line's --set, the enabling rules
// and the template slots.

#include <QString>
#include <QStringList>

#include <vector>

namespace trelvio {

struct ReportOptions {
    bool RadioButtonTxtSaveDef = false;
    bool RadioButtonTxtSaveAs = true;   // partner of RadioButtonTxtSaveDef, not stored
    int SpinEditPrecXY = 3;
    int SpinEditPrecH = 3;
    int SpinEditPrecBL = 7;
    bool CheckBoxAutoRefresh = true;
    bool RadioButtonTxtMode = true;
    bool RadioButtonHtmlMode = false;
    bool CheckBoxEQ = true;
    bool CheckBoxES = true;
    bool CheckBoxPJ = true;
    bool CheckBoxDT = true;
    bool CheckBoxDTnowgs = true;
    bool CheckBoxHA = true;
    bool CheckBoxVA = true;
    bool CheckBoxCS = true;
    bool CheckBoxBP = true;
    bool CheckBoxBPinu = true;
    bool CheckBoxAvCoord = false;
    QString ValEditACRadius = QStringLiteral("0,05");
    bool CheckBoxAvCoordUseH = true;
    bool CheckBoxAvCoordUseRMS = false;
    bool CheckBoxCtrlPtsCoord = true;
    QString EditCtrlPtSuffix = QStringLiteral("'");
    int SpinEditDefECount = 1;
    QString EditDefElevationMaskAngle = QStringLiteral("13");
    bool RadioButtonCoGeo = false;
    bool RadioButtonCoCar = false;
    bool RadioButtonCoCarD = true;
    bool CheckBoxReduceELH = true;
    bool CheckBoxAH = false;
    bool CheckBoxDate = false;
    bool CheckBoxGMT = false;
    bool CheckBoxCode = true;
    bool CheckBoxDisplayWGS = true;
    bool CheckBoxDisplayElevationMask = false;
    bool CheckBoxPtLstRMS = true;
    bool CheckBoxCalcPts = true;
    bool RadioButtonRMS = true;
    bool RadioButtonMp = false;
    bool CheckBoxUseCRD = true;
    bool CheckBoxUseLOC = true;
    bool CheckBoxSeal = false;
    bool CheckBoxLineSummary = false;
    int EditReportTemplate = 0;
    int EditReportTemplateMin = 0;   // raised to 1 after loading

    // Enabled states the rules derive (the window greys these controls out).
    bool CheckBoxDTnowgsEnabled = true;
    bool CheckBoxBPinuEnabled = true;
    bool AvCoordControlsEnabled = false;   // LabelSearchRadius, ValEditACRadius, UseH, UseRMS
    bool RadioButtonCoCarDEnabled = true;
    bool CtrlPtSuffixEnabled = true;       // LabelCtrlPtSuffix, EditCtrlPtSuffix

    // The template memo's lines.
    QStringList MemoReportTemplate;
};

enum class OptionKind { CheckBox, RadioButton, SpinEdit, Edit };

// Where a control sits in the options window.
enum class OptionPage { Below, Options, Template };

// A titled group of controls on a page. captionKey is the message key of the title, caption
// its built-in Polish text.
struct OptionGroup {
    QString name;   // object name of the group box
    OptionPage page;
    QString captionKey;
    QString caption;
};

struct OptionDescriptor {
    const char* name = "";  // control name, the key in the settings file
    OptionKind kind = OptionKind::CheckBox;
    int minValue = 0;       // spin edits only
    int maxValue = 0;
    bool ReportOptions::*flag = nullptr;
    int ReportOptions::*number = nullptr;
    QString ReportOptions::*text = nullptr;

    // What the options window shows: the caption (of the control, or of its label for spin
    // edits and text edits) and the hover hint, each as a message key with its Polish default;
    // the group box it sits in (empty: directly on its page) and the page.
    QString captionKey;
    QString caption;
    QString hintKey;
    QString hint;
    QString label;          // object name of the label of a spin edit or text edit
    QString group;
    OptionPage page = OptionPage::Options;
};

// The stored controls in the order they are saved and loaded.
const std::vector<OptionDescriptor>& OptionTable();
const OptionDescriptor* FindOption(const QString& name);
// Settings-file section of a kind: "TCheckBox", "TRadioButton", "TSpinEdit", "TEdit".
QString OptionSection(OptionKind kind);

// The option groups in window order.
const std::vector<OptionGroup>& OptionGroups();
// Caption and hint in the active language.
QString OptionCaption(const OptionDescriptor& d);
QString OptionHint(const OptionDescriptor& d);   // empty when the control has none
QString OptionGroupCaption(const OptionGroup& g);

// Sets one option from text the way loading does: a flag changes through its click rules,
// a spin edit is clamped into range, a non-number leaves it unchanged. Returns false for an
// unknown name or unusable text.
bool SetOptionFromText(ReportOptions& options, const OptionDescriptor& d, const QString& value);
QString OptionValueText(const ReportOptions& options, const OptionDescriptor& d);

// Enabling rules run by the shared click handler of CheckBoxDT, CheckBoxBP, CheckBoxAvCoord,
// CheckBoxCalcPts and CheckBoxCtrlPtsCoord.
void UpdateOptionStates(ReportOptions& options);
// Click of RadioButtonCoCar / RadioButtonCoCarD: checking one unchecks the other.
void RadioButtonCoCarClick(ReportOptions& options);
void RadioButtonCoCarDClick(ReportOptions& options);

// Loads every option from the settings file (first run: default templates), then the
// current template slot. languageIsPolish decides whether the default templates are written.
void LoadConfig(ReportOptions& options, bool languageIsPolish = true);
void SaveConfig(const ReportOptions& options);
void LoadTemplate(ReportOptions& options, int slot);
void SaveTemplate(const ReportOptions& options);

// The three stored default templates, exactly as written into the settings file.
const QStringList& DefaultTemplates();
// Stored value <-> template text ("#13" CR, "#10" LF).
QString DecodeTemplate(const QString& stored);
QString EncodeTemplate(const QString& text);

} // namespace trelvio
