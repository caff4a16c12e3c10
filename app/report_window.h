#pragma once
// A window beside the main window that shows something of the last report: shown without
// blocking, translated and refreshed when it opens, refreshed after each new report while open,
// with a close button under its content.

#include <QDialog>

class QVBoxLayout;

namespace trelvio {

class WorkflowController;

class ReportWindow : public QDialog {
    Q_OBJECT
public:
    // Shows the window beside the main window, without blocking it.
    void showWindow();
    // Shows what the last report holds (nothing while a generation runs or before any).
    virtual void refresh() = 0;

protected:
    ReportWindow(WorkflowController& controller, QWidget* parent, const QString& objectName, const QString& title);
    // The layout the content goes in, top to bottom; addCloseButton() ends it.
    QVBoxLayout* content() const { return layout_; }
    void addCloseButton();
    void showEvent(QShowEvent* event) override;

    WorkflowController& controller_;

private:
    QVBoxLayout* layout_ = nullptr;
};

} // namespace trelvio
