#pragma once
// The raw file's lines the last report did not use, beside a view of the raw file: selecting a
// line of the list shows it in the file.

#include "app/report_window.h"

class QLabel;
class QPlainTextEdit;
class QTreeWidget;

namespace trelvio {

class LineAccountDialog : public ReportWindow {
    Q_OBJECT
public:
    LineAccountDialog(WorkflowController& controller, QWidget* parent);

    // The not-used lines of the shown report and the file they are counted in.
    void refresh() override;
    // Puts the raw view's cursor on the file's line (from 1) and highlights it.
    void showFileLine(int line);

private:
    void selectionChanged();

    QLabel* summary_ = nullptr;
    QTreeWidget* list_ = nullptr;
    QPlainTextEdit* raw_ = nullptr;
};

} // namespace trelvio
