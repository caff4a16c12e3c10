#pragma once
// The plan-view sketch of the last report in a window of its own, drawn at the drawing's aspect
// ratio and redrawn after each generation.

#include <QByteArray>
#include <QDialog>

class QSvgWidget;

namespace trelvio {

class WorkflowController;

class SketchPane : public QDialog {
    Q_OBJECT
public:
    SketchPane(WorkflowController& controller, QWidget* parent);

    // Shows the window beside the main window, without blocking it.
    void showWindow();
    // Draws the sketch of the shown report (nothing while a generation runs or before any).
    void refresh();
    // The SVG document drawn last.
    const QByteArray& svg() const { return svg_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    WorkflowController& controller_;
    QSvgWidget* view_ = nullptr;
    QByteArray svg_;
};

} // namespace trelvio
