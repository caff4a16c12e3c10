#pragma once
// The report's views: what the generation's worker prepares for them, and the progress shown
// while it runs. The HTML report is drawn by ReportPageView (report_page.h).

#include "app/report_page.h"

#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <memory>

class QTextDocument;
class QThread;
class QPlainTextEdit;
class QProgressBar;
class QToolButton;

namespace trelvio {

// A new report's text views, built on the generation's worker thread right after the report so
// the GUI thread only swaps them in: laying a large report's text into a document takes
// seconds. The documents belong to the GUI thread.
struct PreparedViews {
    QStringList lines;                        // the report they were built from
    std::unique_ptr<QTextDocument> text;      // the report's lines, for the text view
    std::shared_ptr<const ReportPage> page;   // the HTML report's page, indexed
    PreparedViews();
    ~PreparedViews();
};
// metrics: those of the HTML view; null leaves the page out.
std::unique_ptr<PreparedViews> PrepareReportViews(const QStringList& lines, bool html, QThread* guiThread,
                                                  std::shared_ptr<const PageMetrics> metrics = nullptr);

// Puts a prepared document into the edit in place of its text; the edit keeps it.
void InstallPlainText(QPlainTextEdit* edit, std::unique_ptr<QTextDocument> document);

// The generation's progress with its cancel button; shows itself only when a generation has
// run for half a second, so quick ones do not flicker.
class GenerationProgress : public QWidget {
    Q_OBJECT
public:
    explicit GenerationProgress(QWidget* parent = nullptr);
    void started();
    void progress(int done, int total);
    void finished();

Q_SIGNALS:
    void cancelRequested();

private:
    QProgressBar* bar_;
    QToolButton* cancel_;
    QTimer delay_;
};

} // namespace trelvio
