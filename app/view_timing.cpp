/*
 * When the environment variable is set, a ViewTiming owned by the controller follows each
 * reportReady. It hooks the paint events of the current scroll area's viewport and times the first
 * paint. It then scrolls to the bottom on the next event-loop turn and times that paint. Finally
 * it prints both times with the peak memory. The stage field lets each of the two paints count
 * only once per report.
 */
#include "app/view_timing.h"

#include "app/workflow_controller.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QEvent>
#include <QScrollBar>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>

namespace trelvio {

void ViewTiming::watchIfAsked(WorkflowController& controller, std::function<QAbstractScrollArea*()> view)
{
    // Without the variable nothing is created; the controller is the object's parent and deletes
    // it.
    if (qEnvironmentVariableIsSet("TRELVIO_VIEW_TIMING"))
        new ViewTiming(controller, std::move(view));
}

ViewTiming::ViewTiming(WorkflowController& controller, std::function<QAbstractScrollArea*()> view)
    : QObject(&controller), controller_(controller), view_(std::move(view))
{
    // Queued: the window has put the report in its view by then.
    connect(&controller, &WorkflowController::reportReady, this, &ViewTiming::reportShown, Qt::QueuedConnection);
}

double ViewTiming::sinceGeneration() const
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - controller_.generatedAt())
        .count();
}

void ViewTiming::reportShown()
{
    // The filter is taken off the previous view, so only the current one is timed.
    if (watched_)
        watched_->viewport()->removeEventFilter(this);
    watched_ = view_();
    if (!watched_)
        return;
    stage_ = Stage::FirstPaint;
    watched_->viewport()->installEventFilter(this);
    // Forces a paint even when the view was already drawn.
    watched_->viewport()->update();
}

void ViewTiming::scrollToEnd()
{
    stage_ = Stage::EndPaint;
    QScrollBar* bar = watched_->verticalScrollBar();
    bar->setValue(bar->maximum());
    watched_->viewport()->update();
}

bool ViewTiming::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Paint || !watched_ || watched != watched_->viewport())
        return false;
    if (stage_ == Stage::FirstPaint) {
        firstPaint_ = sinceGeneration();
        stage_ = Stage::Idle;
        // Scrolling waits for the next event-loop turn, so it does not happen inside this paint.
        QTimer::singleShot(0, this, &ViewTiming::scrollToEnd);
    } else if (stage_ == Stage::EndPaint) {
        stage_ = Stage::Idle;
        // Reported once this paint is done, so its time counts.
        QTimer::singleShot(0, this, [this, shown = firstPaint_] {
            const double end = sinceGeneration();
            rusage usage{};
            getrusage(RUSAGE_SELF, &usage);
            // ru_maxrss is taken as kilobytes, so dividing by 1024 gives megabytes.
            std::fprintf(stderr, "view-timing first-screen-ms=%.0f scrollable-end-ms=%.0f peak-rss-mb=%.0f\n", shown,
                         end, double(usage.ru_maxrss) / 1024.0);
            std::fflush(stderr);
            if (qgetenv("TRELVIO_VIEW_TIMING") == "quit")
                QCoreApplication::quit();
        });
    }
    return false;
}

} // namespace trelvio
