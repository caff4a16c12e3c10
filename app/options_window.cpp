/*
 * Builds the modal options dialog from the option descriptor table and keeps its controls in step
 * with the controller's ReportOptions, which the dialog edits in place through a reference. Each
 * control change goes through controlChanged or templateSlotChanged and writes the options value.
 * Then showOptions redraws every control from that value, so derived values and enabled states
 * follow each click. The showing_ flag and the signal blockers keep that redraw from feeding back
 * into the handlers. OK saves the settings file and may reload the raw file; Cancel rereads the
 * settings file, which undoes the in-place edits.
 */
#include "app/options_window.h"

#include "app/workflow_controller.h"
#include "common/language.h"
#include "common/workflow.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace trelvio {

namespace {

using R = ReportOptions;

// Where each group sits on the options page: row, column, row span, column span.
struct Placement {
    const char* group;
    int row, column, rowSpan, columnSpan;
};
// The grid has four rows and three columns. GroupBoxContent fills rows 0 to 2 of the first column,
// and GroupBoxSave spans the whole bottom row.
constexpr Placement kPlacements[] = {
    {"GroupBoxContent", 0, 0, 3, 1},   {"GroupBoxWGS", 0, 1, 1, 1},      {"GroupBoxErrors", 1, 1, 1, 1},
    {"GroupBoxPrecision", 2, 1, 1, 1}, {"GroupBoxStyle", 0, 2, 1, 1},    {"GroupBoxAveraging", 1, 2, 1, 1},
    {"GroupBoxDefaults", 2, 2, 1, 1},  {"GroupBoxSave", 3, 0, 1, 3},
};

// Controls whose enabled state the rules derive, with the value that holds it.
struct EnabledRule {
    const char* control;
    bool R::*enabled;
};
// The averaging label, the radius edit and both averaging check boxes share one rule, as do the
// suffix label and edit; the label names are found in labels_, not in controls_.
constexpr EnabledRule kEnabledRules[] = {
    {"CheckBoxDTnowgs", &R::CheckBoxDTnowgsEnabled},   {"CheckBoxBPinu", &R::CheckBoxBPinuEnabled},
    {"LabelSearchRadius", &R::AvCoordControlsEnabled}, {"ValEditACRadius", &R::AvCoordControlsEnabled},
    {"CheckBoxAvCoordUseH", &R::AvCoordControlsEnabled}, {"CheckBoxAvCoordUseRMS", &R::AvCoordControlsEnabled},
    {"RadioButtonCoCarD", &R::RadioButtonCoCarDEnabled}, {"LabelCtrlPtSuffix", &R::CtrlPtSuffixEnabled},
    {"EditCtrlPtSuffix", &R::CtrlPtSuffixEnabled},
};

} // namespace

// options_ binds to the controller's own options object, so every edit made here changes it
// directly. build must run before applyCaptions and showOptions, which look the controls up by
// name.
TTrelvioSetupFrm::TTrelvioSetupFrm(WorkflowController& controller, QWidget* parent)
    : QDialog(parent), controller_(controller), options_(controller.options())
{
    setObjectName(QStringLiteral("TrelvioSetupFrm"));
    setModal(true);
    build();
    applyCaptions();
    showOptions();
}

// Creates the widget for one descriptor, names it after the descriptor and registers it in
// controls_, plus a buddy label in labels_ when the descriptor names one. The lambdas keep a
// reference to the descriptor, so the table entry must outlive the dialog.
QWidget* TTrelvioSetupFrm::controlFor(const OptionDescriptor& d, QWidget* parent)
{
    QWidget* w = nullptr;
    switch (d.kind) {
    case OptionKind::CheckBox: {
        auto* c = new QCheckBox(parent);
        // clicked fires only on user clicks, not on setChecked, and sends the new state as "1" or
        // "0".
        connect(c, &QCheckBox::clicked, this,
                [this, &d](bool on) { controlChanged(d, on ? QStringLiteral("1") : QStringLiteral("0")); });
        w = c;
        break;
    }
    case OptionKind::RadioButton: {
        auto* r = new QRadioButton(parent);
        // Only the button turning on reports "1"; the button turning off in the same exclusive set
        // sends nothing.
        connect(r, &QRadioButton::toggled, this, [this, &d](bool on) {
            if (on)
                controlChanged(d, QStringLiteral("1"));
        });
        w = r;
        break;
    }
    case OptionKind::SpinEdit: {
        auto* s = new QSpinBox(parent);
        s->setRange(d.minValue, d.maxValue);
        // The template slot spin box loads a stored template rather than just setting a number, so
        // it has its own handler.
        if (d.number == &R::EditReportTemplate)
            connect(s, &QSpinBox::valueChanged, this, &TTrelvioSetupFrm::templateSlotChanged);
        else
            connect(s, &QSpinBox::valueChanged, this, [this, &d](int v) { controlChanged(d, QString::number(v)); });
        w = s;
        break;
    }
    case OptionKind::Edit: {
        auto* e = new QLineEdit(parent);
        e->setMaximumWidth(90);
        // textEdited, unlike textChanged, is not emitted by setText, so showOptions can refresh
        // the edit without a round trip.
        connect(e, &QLineEdit::textEdited, this, [this, &d](const QString& t) { controlChanged(d, t); });
        w = e;
        break;
    }
    }
    w->setObjectName(QLatin1String(d.name));
    controls_.insert(QLatin1String(d.name), w);
    // A descriptor with no label name gets no label; for buttons the caption then goes on the
    // button itself.
    if (!d.label.isEmpty()) {
        auto* label = new QLabel(parent);
        label->setObjectName(d.label);
        label->setBuddy(w);
        labels_.insert(d.label, label);
    }
    return w;
}

// Lays out the tabbed pages and a group box per option group placed by kPlacements. Each
// descriptor's control then goes on its page, followed by the template memo and the OK and Cancel
// row at the bottom.
void TTrelvioSetupFrm::build()
{
    auto* top = new QVBoxLayout(this);
    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("PageControl1"));
    top->addWidget(pages_);

    auto* optionsPage = new QWidget;
    optionsPage->setObjectName(QStringLiteral("TabSheetOptions"));
    auto* grid = new QGridLayout(optionsPage);
    auto* templatePage = new QWidget;
    templatePage->setObjectName(QStringLiteral("TabSheetTemplate"));
    pages_->addTab(optionsPage, QString());
    pages_->addTab(templatePage, QString());

    QHash<QString, QBoxLayout*> groupLayouts;
    for (const OptionGroup& g : OptionGroups()) {
        auto* box = new QGroupBox(optionsPage);
        box->setObjectName(g.name);
        groups_.insert(g.name, box);
        groupLayouts.insert(g.name, new QVBoxLayout(box));
        // A group with no entry in kPlacements still gets a box, but no place in the grid.
        for (const Placement& p : kPlacements)
            if (g.name == QLatin1String(p.group))
                grid->addWidget(box, p.row, p.column, p.rowSpan, p.columnSpan);
    }
    // Row 2 takes any spare height, so the rows above it keep their natural size.
    grid->setRowStretch(2, 1);

    QWidget* belowHost = this;
    QHBoxLayout* templateBar = nullptr;
    auto* templateLayout = new QVBoxLayout(templatePage);
    // The parent decides where a control goes: the template tab, or the area below the tabs, which
    // is added to the top layout before the button row and so sits between them. Otherwise it goes
    // in its group box, with the options page used for an unknown group.
    for (const OptionDescriptor& d : OptionTable()) {
        QWidget* parent = d.page == OptionPage::Template ? templatePage
                          : d.page == OptionPage::Below   ? belowHost
                                                          : groups_.value(d.group, optionsPage);
        QWidget* w = controlFor(d, parent);
        if (d.page == OptionPage::Template) {
            // templateBar keeps the last template row, so the save button can be appended to it
            // after the loop.
            templateBar = new QHBoxLayout;
            templateBar->addWidget(labels_.value(d.label));
            templateBar->addWidget(w);
            templateLayout->addLayout(templateBar);
            continue;
        }
        if (d.page == OptionPage::Below) {
            top->addWidget(w);
            continue;
        }
        QBoxLayout* layout = groupLayouts.value(d.group);
        if (QLabel* label = labels_.value(d.label)) {
            auto* row = new QHBoxLayout;
            row->addWidget(label);
            row->addWidget(w);
            row->addStretch(1);
            layout->addLayout(row);
        } else {
            layout->addWidget(w);
        }
        // The save-as radio has no descriptor. It sits right after the default-save radio in the
        // same parent, which makes the two mutually exclusive. Its handler writes both flags
        // itself, since controlChanged never sees it.
        if (d.flag == &R::RadioButtonTxtSaveDef) {
            saveAs_ = new QRadioButton(parent);
            saveAs_->setObjectName(QStringLiteral("RadioButtonTxtSaveAs"));
            connect(saveAs_, &QRadioButton::toggled, this, [this](bool on) {
                if (!on || showing_)
                    return;
                options_.RadioButtonTxtSaveDef = false;
                options_.RadioButtonTxtSaveAs = true;
            });
            layout->addWidget(saveAs_);
        }
    }
    // Stretch added after all the controls pushes them to the top of each group box.
    for (QBoxLayout* l : groupLayouts)
        l->addStretch(1);

    saveTemplate_ = new QPushButton(templatePage);
    saveTemplate_->setObjectName(QStringLiteral("ButtonSaveTemplate"));
    saveTemplate_->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    connect(saveTemplate_, &QPushButton::clicked, this, &TTrelvioSetupFrm::ButtonSaveTemplateClick);
    if (templateBar) {
        templateBar->addWidget(saveTemplate_);
        templateBar->addStretch(1);
    }
    memo_ = new QPlainTextEdit(templatePage);
    memo_->setObjectName(QStringLiteral("MemoReportTemplate"));
    memo_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
    // textChanged also fires on setPlainText, hence the blocker in showOptions and the showing_
    // check in templateEdited.
    connect(memo_, &QPlainTextEdit::textChanged, this, &TTrelvioSetupFrm::templateEdited);
    templateLayout->addWidget(memo_);

    auto* buttons = new QHBoxLayout;
    ok_ = new QPushButton(this);
    ok_->setObjectName(QStringLiteral("ButtonOK"));
    ok_->setDefault(true);
    cancel_ = new QPushButton(this);
    cancel_->setObjectName(QStringLiteral("ButtonCancel"));
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    top->addLayout(buttons);
    connect(ok_, &QPushButton::clicked, this, &TTrelvioSetupFrm::ButtonOKClick);
    connect(cancel_, &QPushButton::clicked, this, &TTrelvioSetupFrm::ButtonCancelClick);
}

void TTrelvioSetupFrm::applyCaptions()
{
    setWindowTitle(TranslateMsg("optTrelvioSetupFrm", "Opcje"));
    pages_->setTabText(0, TranslateMsg("optTabSheetOptions", "Opcje"));
    pages_->setTabText(1, TranslateMsg("optTabSheetTemplate", "Szablon raportu"));
    for (const OptionGroup& g : OptionGroups())
        static_cast<QGroupBox*>(groups_.value(g.name))->setTitle(OptionGroupCaption(g));
    for (const OptionDescriptor& d : OptionTable()) {
        QWidget* w = controls_.value(QLatin1String(d.name));
        const QString caption = OptionCaption(d);
        // A labelled option gets its caption on the label. Otherwise a button gets it as its text,
        // and a spin box or edit without a label shows only the tooltip.
        if (QLabel* label = labels_.value(d.label))
            label->setText(caption);
        else if (auto* b = qobject_cast<QAbstractButton*>(w))
            b->setText(caption);
        w->setToolTip(OptionHint(d));
    }
    saveAs_->setText(TranslateMsg("optRadioButtonTxtSaveAs", "Wyświetl okno dialogowe \"Zapisz jako...\""));
    saveTemplate_->setText(TranslateMsg("optButtonSaveTemplate", "Zapisz szablon"));
    saveTemplate_->setToolTip(TranslateMsg("optButtonSaveTemplateHint", "Zapisz szablon"));
    ok_->setText(TranslateMsg("optButtonOK", "OK"));
    cancel_->setText(TranslateMsg("optButtonCancel", "Anuluj"));
}

void TTrelvioSetupFrm::showOptions()
{
    // showing_ stays true across the whole refresh, so any handler reached despite the blockers
    // returns at once. The saveAs_ toggled signal, which is not blocked, is one such case.
    showing_ = true;
    for (const OptionDescriptor& d : OptionTable()) {
        QWidget* w = controls_.value(QLatin1String(d.name));
        const QSignalBlocker block(w);
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            b->setChecked(options_.*(d.flag));
        else if (auto* s = qobject_cast<QSpinBox*>(w)) {
            // The minimum is set before the value, so the new value is not clamped to an older
            // minimum.
            if (d.number == &R::EditReportTemplate)
                s->setMinimum(options_.EditReportTemplateMin);
            s->setValue(options_.*(d.number));
        } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
            // setText would move the cursor to the end. Since every keystroke ends in showOptions,
            // the text is replaced only when it differs.
            if (e->text() != options_.*(d.text))
                e->setText(options_.*(d.text));
        }
    }
    saveAs_->setChecked(!options_.RadioButtonTxtSaveDef);
    for (const EnabledRule& rule : kEnabledRules) {
        QWidget* w = controls_.value(QLatin1String(rule.control));
        // The label rules (LabelSearchRadius, LabelCtrlPtSuffix) are not in controls_, so the
        // lookup falls back to labels_.
        if (!w)
            w = labels_.value(QLatin1String(rule.control));
        w->setEnabled(options_.*(rule.enabled));
    }
    const QString text = options_.MemoReportTemplate.join(QLatin1Char('\n'));
    // Comparing first keeps the memo's cursor and undo history when the template did not change.
    if (memo_->toPlainText() != text) {
        const QSignalBlocker block(memo_);
        memo_->setPlainText(text);
    }
    showing_ = false;
}

// Applies one control's new text value through the engine, then redraws all controls, so rules
// that change other options or enabled states show at once.
void TTrelvioSetupFrm::controlChanged(const OptionDescriptor& d, const QString& value)
{
    if (showing_)
        return;
    SetOptionFromText(options_, d, value);
    // Mirrors the saveAs_ handler: turning on the default-save radio clears the save-as flag.
    if (d.flag == &R::RadioButtonTxtSaveDef)
        options_.RadioButtonTxtSaveAs = false;
    showOptions();
}

void TTrelvioSetupFrm::templateSlotChanged(int slot)
{
    if (showing_)
        return;
    options_.EditReportTemplate = slot;
    // LoadTemplate loads the chosen slot's template into the options, and showOptions then puts
    // its text in the memo.
    LoadTemplate(options_, slot);
    showOptions();
}

void TTrelvioSetupFrm::templateEdited()
{
    if (showing_)
        return;
    // A trailing newline leaves an empty last piece, which is dropped: "a\nb\n" gives ["a", "b"],
    // and an empty memo gives an empty list. There is no showOptions call here, so the memo keeps
    // its cursor while the user types.
    QStringList lines = memo_->toPlainText().split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    options_.MemoReportTemplate = lines;
}

void TTrelvioSetupFrm::LoadConfig()
{
    // The flag passed tells LoadConfig whether the active language is Polski.
    trelvio::LoadConfig(options_, Workflow().LanguageName == QLatin1String("Polski"));
    showOptions();
}

void TTrelvioSetupFrm::ButtonOKClick()
{
    SaveConfig(options_);
    // Reloads only when a raw file is set, still exists as a file and auto refresh is on, so the
    // open report follows the saved options.
    const QString raw = controller_.rawFilePath();
    if (!raw.isEmpty() && QFileInfo(raw).isFile() && options_.CheckBoxAutoRefresh)
        controller_.reloadRawFile();
    accept();
}

void TTrelvioSetupFrm::ButtonCancelClick()
{
    // The dialog edits the controller's options in place, so Cancel rereads the settings file to
    // drop those edits before closing.
    LoadConfig();
    reject();
}

void TTrelvioSetupFrm::ButtonSaveTemplateClick() { SaveTemplate(options_); }

} // namespace trelvio
