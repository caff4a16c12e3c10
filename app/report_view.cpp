/*
 * Prepares a new report's text views off the GUI thread, installs them in the text edit, and
 * drives the generation's progress widget. PrepareReportViews indexes the HTML page on a second
 * thread while it builds the plain text document, then waits for the page. InstallPlainText later
 * swaps that document into the edit on the GUI thread. GenerationProgress is driven by started,
 * progress and finished in that order, and appears only when its half-second timer fires.
 */
#include "app/report_view.h"

#include "common/language.h"

#include <QHBoxLayout>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTextDocument>
#include <QThread>
#include <QToolButton>

#include <future>
#include <utility>

namespace trelvio {

namespace {

std::unique_ptr<QTextDocument> plainDocument(const QString& text, QThread* guiThread)
{
    // Made with no parent, since moveToThread refuses an object that has one, and moved while
    // still on this thread, the only thread allowed to move it.
    auto document = std::make_unique<QTextDocument>();
    document->setPlainText(text);
    document->moveToThread(guiThread);
    return document;
}

} // namespace

PreparedViews::PreparedViews() = default;
PreparedViews::~PreparedViews() = default;

std::unique_ptr<PreparedViews> PrepareReportViews(const QStringList& lines, bool html, QThread* guiThread,
                                                  std::shared_ptr<const PageMetrics> metrics)
{
    auto views = std::make_unique<PreparedViews>();
    views->lines = lines;
    // The page is indexed on a thread of its own meanwhile: a large report's text takes as long.
    std::future<std::shared_ptr<const ReportPage>> page;
    if (html && metrics)
        page = std::async(std::launch::async, [&lines, &metrics] { return BuildReportPage(lines, metrics); });
    views->text = plainDocument(lines.join(QLatin1Char('\n')), guiThread);
    if (page.valid())
        views->page = page.get();
    return views;
}

void InstallPlainText(QPlainTextEdit* edit, std::unique_ptr<QTextDocument> document)
{
    // The layout is made here, in the edit's thread; it only counts the blocks.
    document->setDocumentLayout(new QPlainTextDocumentLayout(document.get()));
    document->setDefaultFont(edit->font());
    // The edit deletes the document it made itself; one of ours is deleted here.
    QTextDocument* previous = edit->document();
    // Read before setDocument, which replaces what edit->document() returns.
    const bool ours = previous && previous->parent() == edit;
    document->setParent(edit);
    edit->setDocument(document.release());
    if (ours)
        previous->deleteLater();
}

// ---- the widgets ------------------------------------------------------------------------

GenerationProgress::GenerationProgress(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("GenerationProgress"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    bar_ = new QProgressBar(this);
    bar_->setObjectName(QStringLiteral("GenerationProgressBar"));
    bar_->setMaximumWidth(240);
    cancel_ = new QToolButton(this);
    cancel_->setObjectName(QStringLiteral("GenerationCancel"));
    cancel_->setText(TranslateMsg("msgCancel", "Anuluj"));
    layout->addWidget(bar_);
    layout->addWidget(cancel_);
    connect(cancel_, &QToolButton::clicked, this, &GenerationProgress::cancelRequested);
    delay_.setSingleShot(true);
    delay_.setInterval(500);
    connect(&delay_, &QTimer::timeout, this, &QWidget::show);
    // Starts hidden; only the delay timer's timeout shows it.
    hide();
}

void GenerationProgress::started()
{
    bar_->setRange(0, 0);   // busy until the walk tells its length
    cancel_->setText(TranslateMsg("msgCancel", "Anuluj"));
    // Only a hidden widget arms the delay; one already on screen stays as it is.
    if (isHidden())
        delay_.start();
}

void GenerationProgress::progress(int done, int total)
{
    // A total of zero or less leaves the bar busy; otherwise progress(3, 10) shows 3 of 10.
    if (total <= 0)
        return;
    bar_->setRange(0, total);
    bar_->setValue(done);
}

void GenerationProgress::finished()
{
    // Stopping the timer before hiding means a generation that ends within 500 ms never shows the
    // widget.
    delay_.stop();
    hide();
}

} // namespace trelvio
