/*
 * Base dialog for the windows that show part of the last report: subclasses put their widgets into
 * content(), call addCloseButton() last and implement refresh(). refresh() runs on every show and,
 * while the window is visible, on each reportReady, so a hidden window does no work until it
 * opens.
 */
#include "app/report_window.h"

#include "app/translate.h"
#include "app/workflow_controller.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace trelvio {

ReportWindow::ReportWindow(WorkflowController& controller, QWidget* parent, const QString& objectName,
                           const QString& title)
    : QDialog(parent), controller_(controller), layout_(new QVBoxLayout(this))
{
    setObjectName(objectName);
    setWindowTitle(title);
    setModal(false);
    connect(&controller_, &WorkflowController::reportReady, this, [this] {
        if (isVisible())
            refresh();
    });
}

void ReportWindow::addCloseButton()
{
    auto* close = new QPushButton(QString::fromUtf8("Zamknij"), this);
    close->setObjectName(QStringLiteral("ButtonClose"));
    // Not auto-default, so Enter does not press it as the dialog's default button.
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(close);
    layout_->addLayout(bottom);
}

void ReportWindow::showWindow()
{
    show();
    raise();
    activateWindow();
}

void ReportWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    TranslateWindows();
    refresh();
}

} // namespace trelvio
