#include "app/sketch_pane.h"

#include "app/translate.h"
#include "app/workflow_controller.h"
#include "common/files.h"
#include "report/sketch.h"

#include <QPushButton>
#include <QSvgRenderer>
#include <QSvgWidget>
#include <QVBoxLayout>

namespace trelvio {

SketchPane::SketchPane(WorkflowController& controller, QWidget* parent) : QDialog(parent), controller_(controller)
{
    setObjectName(QStringLiteral("SketchFrm"));
    setWindowTitle(QString::fromUtf8("Szkic sytuacyjny"));
    setModal(false);

    view_ = new QSvgWidget(this);
    view_->setObjectName(QStringLiteral("SvgSketch"));
    // A white sheet, as the drawing is meant to be seen, whatever the window colours.
    view_->setAutoFillBackground(true);
    QPalette sheet = view_->palette();
    sheet.setColor(QPalette::Window, Qt::white);
    view_->setPalette(sheet);

    auto* close = new QPushButton(QString::fromUtf8("Zamknij"), this);
    close->setObjectName(QStringLiteral("ButtonClose"));
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(&controller_, &WorkflowController::reportReady, this, [this] {
        if (isVisible())
            refresh();
    });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(view_, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(close);
    layout->addLayout(bottom);
    resize(760, 700);
}

void SketchPane::showWindow()
{
    show();
    raise();
    activateWindow();
}

void SketchPane::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    TranslateWindows();
    refresh();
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
