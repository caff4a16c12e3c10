#pragma once
// The options window, built from the option descriptor table: one control per option, named
// after it, in its group and page. The controls show a ReportOptions value; every click goes
// through the engine's click rules and the window then shows the value again.

#include "common/options.h"

#include <QDialog>
#include <QHash>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QRadioButton;
class QSpinBox;
class QLineEdit;
class QTabWidget;
class QPushButton;

namespace trelvio {

class WorkflowController;

class TTrelvioSetupFrm : public QDialog {
    Q_OBJECT
public:
    explicit TTrelvioSetupFrm(WorkflowController& controller, QWidget* parent = nullptr);

    // Settings file -> options -> controls.
    void LoadConfig();
    // Captions and hints in the active language (before the window translation runs).
    void applyCaptions();
    // Shows the options value in the controls.
    void showOptions();

public Q_SLOTS:
    void ButtonOKClick();
    void ButtonCancelClick();
    void ButtonSaveTemplateClick();

private:
    void build();
    QWidget* controlFor(const OptionDescriptor& d, QWidget* parent);
    void controlChanged(const OptionDescriptor& d, const QString& value);
    void templateSlotChanged(int slot);
    void templateEdited();

    WorkflowController& controller_;
    ReportOptions& options_;
    QHash<QString, QWidget*> controls_;    // by control name
    QHash<QString, QLabel*> labels_;       // by label name
    QHash<QString, QWidget*> groups_;      // by group name
    QRadioButton* saveAs_ = nullptr;       // RadioButtonTxtSaveAs, the unsaved partner
    QPlainTextEdit* memo_ = nullptr;
    QTabWidget* pages_ = nullptr;
    QPushButton* saveTemplate_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    bool showing_ = false;
};

} // namespace trelvio
