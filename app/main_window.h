#pragma once
// The main window: menus, tool buttons, the text view and the HTML view. It wires every command
// to the workflow controller and to the dialogs; it holds no report logic.

#include <QMainWindow>
#include <QSet>
#include <QTimer>

#include <functional>
#include <memory>

class QAction;
class QDialog;
class QMenu;
class QPlainTextEdit;
class QToolButton;

namespace trelvio {

class CloudClient;
class FindDialog;
class TPrintPreviewFrm;
class GenerationProgress;
class ReportPage;
class ReportPageView;
class TTrelvioSetupFrm;
class UpdateChecker;
class WorkflowController;

class TVarIruDeFrm : public QMainWindow {
    Q_OBJECT
public:
    explicit TVarIruDeFrm(WorkflowController& controller, QWidget* parent = nullptr);
    ~TVarIruDeFrm() override;

    TTrelvioSetupFrm* optionsWindow() const { return options_; }
    QAction* action(const QString& name) const;
    QMenu* menu(const QString& name) const;

    // First showing: language, options, window size, the file named on the command line.
    void ShowWorkflow(const QStringList& arguments);

    // Keeps an item disabled whatever the enabling rules say, until a later version wires it.
    void setPlaceholder(const QString& actionName, bool placeholder);

    // The enabling rules, as run when each menu opens.
    void updateFileMenu();
    void updateEditMenu();
    void updateToolsMenu();
    void UpdateReportCommands();

    bool htmlViewActive() const;
    // The text view's lines (the report with the user's edits).
    QStringList textViewLines() const;

    // Runs one find; the dialog calls it for each press of its find button.
    void FindNextInReport(const QString& what, bool matchCase);
    // Saves the report; beside the raw file or through the save dialog.
    void SaveReport();
    void HtmlRepUpdate(const QString& urlparam);

    // Opening the file chosen in the open dialog.
    void openFileCommand();

    // The save and show tool buttons and their menu items. In C-GEO plug-in mode the tool
    // buttons themselves (sender) hand the points and the report to the host instead.
    void SpeedButton2Click(QObject* sender);
    void SpeedButton3Click(QObject* sender);

    // The cloud commands, the update check and the viewer; the requests run without blocking.
    void openRawFileFromCloud();
    void sendPointsToCloud();
    void checkForUpdates();
    void showPointsInViewer();
    CloudClient* cloudClient();

    // "Drukuj...": the text report in our own preview, the HTML report in the HTML view's.
    void printReport();
    // The text report's preview window, once it was created.
    TPrintPreviewFrm* printPreview() const { return preview_; }
    // Runs a dialog (exec() unless replaced; tests show it without blocking).
    void setDialogRunner(std::function<void(QDialog&)> runner) { dialogRunner_ = std::move(runner); }

    // The raw files opened last, newest first; files that no longer exist are left out.
    QStringList recentFiles() const;

    // Where error and information boxes go instead of a dialog (tests); empty restores them.
    void setMessageSink(std::function<void(const QString&)> sink) { messageSink_ = std::move(sink); }

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    void buildViews();
    QAction* addItem(QMenu* menu, const char* name, const char* caption, const QKeySequence& shortcut = {});
    void onGenerationStarted();
    void onReportReady();
    void onGenerationFinished();
    // The HTML view in use: the rich one, or the plain text of a report too large for it.
    void showHtmlView(bool show);
    // preparedText: the plain text of a large HTML report, built beforehand from these lines.
    // prepared: the page the worker indexed from these lines; null indexes it here.
    void showHtmlReport(const QStringList& lines, const QString& urlparam,
                        std::shared_ptr<const ReportPage> prepared = nullptr);
    void onFailed(const QString& message);
    void showSavedReport();
    void toggleCatalogueFile();
    void exportPoints();
    void exportBases();
    void exportVectors();
    void showInGoogleEarth();
    void editCommand(const QString& name);
    void findInReport();
    void showOptions();
    void showHelp();
    void showAbout();
    void openFileLocation();
    void timerFired();
    QString askSaveFile(const QString& vclFilter, const QString& defaultSuffix);
    void restoreGeometry();
    void inform(const QString& text, bool error);
    void showInfo(const QString& text);
    void applyCgeoPluginMode();
    void updateNetCommands();
    void updateRecentFilesMenu();
    void rememberRecentFile(const QString& path);
    void runDialog(QDialog& dialog);

    WorkflowController& controller_;
    TTrelvioSetupFrm* options_ = nullptr;
    FindDialog* find_ = nullptr;
    QPlainTextEdit* memo_ = nullptr;
    ReportPageView* browser_ = nullptr;
    GenerationProgress* progress_ = nullptr;
    QToolButton* openButton_ = nullptr;
    QToolButton* saveButton_ = nullptr;
    QToolButton* showButton_ = nullptr;
    QMenu* recentMenu_ = nullptr;
    CloudClient* cloud_ = nullptr;
    UpdateChecker* updates_ = nullptr;
    TPrintPreviewFrm* preview_ = nullptr;
    std::function<void(QDialog&)> dialogRunner_;
    QTimer timer_;
    QSet<QString> placeholders_;
    int saveDialogFilterIndex_ = 1;   // 1-based file type last chosen in the save dialog
    std::function<void(const QString&)> messageSink_;
};

} // namespace trelvio
