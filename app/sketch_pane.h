#pragma once
// The plan-view sketch of the last report in a window of its own, drawn at the drawing's aspect
// ratio and redrawn after each generation.

#include "app/report_window.h"

#include <QByteArray>

class QSvgWidget;

namespace trelvio {

class SketchPane : public ReportWindow {
    Q_OBJECT
public:
    SketchPane(WorkflowController& controller, QWidget* parent);

    // Draws the sketch of the shown report.
    void refresh() override;
    // The SVG document drawn last.
    const QByteArray& svg() const { return svg_; }

private:
    QSvgWidget* view_ = nullptr;
    QByteArray svg_;
};

} // namespace trelvio
