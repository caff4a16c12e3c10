#pragma once
// How the HTML report is put on the screen. A rich text document keeps every table cell as an
// object of its own and builds them slowly: a report of 10 000 points takes seconds to build and
// about 200 MB, one of 100 000 minutes and gigabytes. So the rich view shows the report's first
// rows at once and builds the whole document on a worker thread, putting it in when it is ready;
// long tables are cut into short ones so the document lays out a screen at a time. A report too
// large for a rich document is shown as its plain text, with the way to open it in the browser.

#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <memory>

class QLabel;
class QTextBrowser;
class QTextDocument;
class QThread;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QToolButton;

namespace trelvio {

// Tables of at most this many rows lay out quickly enough to keep scrolling smooth.
constexpr int kViewRowsPerTable = 100;
// Above this many table rows the HTML view shows plain text (the rich document would take
// more than about 300 MB).
constexpr int kViewMaxRichRows = 15000;
// Rows shown at once while the whole rich document is built.
constexpr int kViewFirstRows = 100;

// The HTML source as the view shows it: every table longer than rowsPerTable rows is cut into
// tables of rowsPerTable rows, each opening with the original's first line (its header row).
// The report itself (saved, printed) keeps its tables whole.
QString HtmlForView(const QStringList& lines, int rowsPerTable = kViewRowsPerTable);

// Table rows in the HTML source (lines opening a row).
int HtmlTableRows(const QStringList& lines);

// The source up to its rows-th table row, the open table closed.
QStringList HtmlFirstRows(const QStringList& lines, int rows);

// Readable plain text of the HTML source, one line per source line: tags dropped, cells
// separated by two spaces and padded to the widest cell of their column in the table, entities
// decoded.
QString HtmlAsPlainText(const QStringList& lines);

// A new report's text views, built on the generation's worker thread right after the report so
// the GUI thread only swaps them in: laying a large report's text into a document takes
// seconds. The documents belong to the GUI thread.
struct PreparedViews {
    QStringList lines;                        // the report they were built from
    std::unique_ptr<QTextDocument> text;      // the report's lines, for the text view
    std::unique_ptr<QTextDocument> htmlText;  // the HTML report as plain text (too large for rich)
    PreparedViews();
    ~PreparedViews();
};
std::unique_ptr<PreparedViews> PrepareReportViews(const QStringList& lines, bool html, QThread* guiThread);

// Puts a prepared document into the edit in place of its text; the edit keeps it.
void InstallPlainText(QPlainTextEdit* edit, std::unique_ptr<QTextDocument> document);

// Fills the rich view: a short report at once; a longer one its first rows at once and the
// whole document when the worker thread has built it (the place the user scrolled to stays).
class RichReportLoader : public QObject {
    Q_OBJECT
public:
    explicit RichReportLoader(QTextBrowser* browser);
    ~RichReportLoader() override;
    // anchor: a name to scroll to once the whole document is shown; empty: none.
    void load(const QStringList& lines, const QString& anchor);
    void clear();
    bool loading() const { return worker_ != nullptr || !html_.isEmpty(); }
    // Waits for the document being built and shows it (print and find need all of it).
    void finishNow();

Q_SIGNALS:
    void loaded();

private:
    void start();
    void workerDone();
    void show(QTextDocument* document);

    QTextBrowser* browser_;
    QThread* worker_ = nullptr;
    int builds_ = 0;
    QTextDocument* built_ = nullptr;   // handed over by the worker
    QString html_;                     // what the worker builds
    QString anchor_;
    bool stale_ = false;               // a newer load came while the worker built
    QString pendingHtml_;
    QString pendingAnchor_;
};

// The HTML report too large for the rich view: a note, the button that opens the report file
// in the system browser, and the report's plain text.
class HtmlTextView : public QWidget {
    Q_OBJECT
public:
    explicit HtmlTextView(QWidget* parent = nullptr);
    // prepared: the plain text built beforehand from these lines; null builds it here.
    void setReport(const QStringList& htmlLines, const QString& htmlFile,
                   std::unique_ptr<QTextDocument> prepared = nullptr);
    QPlainTextEdit* text() const { return text_; }
    void retranslate();

private:
    QLabel* note_;
    QPushButton* open_;
    QPlainTextEdit* text_;
    QString file_;
};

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
