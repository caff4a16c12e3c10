#pragma once
// Timing of the report view for the desktop benchmark (bench/desktop_view_bench.sh), on only
// when TRELVIO_VIEW_TIMING is set: after each report it prints to stderr the milliseconds from
// the generation's end to the first screen painted and to the view scrolled to its end and
// painted, and the peak resident memory. "quit" closes the program after the first report.

#include <QObject>

#include <chrono>
#include <functional>

class QAbstractScrollArea;

namespace trelvio {

class WorkflowController;

class ViewTiming : public QObject {
public:
    // view: the scroll area showing the report now.
    static void watchIfAsked(WorkflowController& controller, std::function<QAbstractScrollArea*()> view);

private:
    ViewTiming(WorkflowController& controller, std::function<QAbstractScrollArea*()> view);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reportShown();
    void scrollToEnd();
    double sinceGeneration() const;

    enum class Stage { Idle, FirstPaint, EndPaint };
    WorkflowController& controller_;
    std::function<QAbstractScrollArea*()> view_;
    Stage stage_ = Stage::Idle;
    QAbstractScrollArea* watched_ = nullptr;
    double firstPaint_ = 0;
};

} // namespace trelvio
