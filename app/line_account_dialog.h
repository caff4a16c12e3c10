#pragma once
// The raw file's lines the last report did not use, beside a view of the raw file: selecting a
// line of the list shows it in the file.

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QTreeWidget;

namespace trelvio {

class WorkflowController;

class LineAccountDialog : public QDialog {
    Q_OBJECT
public:
    LineAccountDialog(WorkflowController& controller, QWidget* parent);

    // Shows the window beside the main window, without blocking it.
    void showWindow();
    // The not-used lines of the shown report and the file they are counted in.
    void refresh();
    // Puts the raw view's cursor on the file's line (from 1) and highlights it.
    void showFileLine(int line);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void selectionChanged();

    WorkflowController& controller_;
    QLabel* summary_ = nullptr;
    QTreeWidget* list_ = nullptr;
    QPlainTextEdit* raw_ = nullptr;
};

} // namespace trelvio
