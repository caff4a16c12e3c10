#include "app/sketch_pane.h"

#include "app/workflow_controller.h"
#include "common/files.h"
#include "report/sketch.h"

#include <QSvgRenderer>
#include <QSvgWidget>
#include <QVBoxLayout>

namespace trelvio {

SketchPane::SketchPane(WorkflowController& controller, QWidget* parent)
    : ReportWindow(controller, parent, QStringLiteral("SketchFrm"), QString::fromUtf8("Szkic sytuacyjny"))
{
    view_ = new QSvgWidget(this);
    view_->setObjectName(QStringLiteral("SvgSketch"));
    // A white sheet, as the drawing is meant to be seen, whatever the window colours.
    view_->setAutoFillBackground(true);
    QPalette sheet = view_->palette();
    sheet.setColor(QPalette::Window, Qt::white);
    view_->setPalette(sheet);

    content()->addWidget(view_, 1);
    addCloseButton();
    resize(760, 700);
}

void SketchPane::refresh()
{
    svg_.clear();
    if (!controller_.busy() && controller_.hasReport()) {
        const TZidUduReport& report = controller_.report();
        svg_ = SketchSvg(report.Sketch, FileNameNoExt(controller_.rawFilePath()), true).join(QLatin1Char('\n')).toUtf8();
    }
    view_->load(svg_);
    // The widget stretches the drawing to its own shape unless told otherwise.
    view_->renderer()->setAspectRatioMode(Qt::KeepAspectRatio);
    view_->update();
}

} // namespace trelvio
