#include "app/report_view.h"

#include "common/language.h"

#include <QDesktopServices>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QList>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTextDocument>
#include <QThread>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>
#include <vector>

namespace trelvio {

namespace {

bool opensRow(const QString& line) { return line.startsWith(QLatin1String("<tr"), Qt::CaseInsensitive); }

qsizetype tableStart(const QString& line) { return line.indexOf(QLatin1String("<table"), 0, Qt::CaseInsensitive); }

bool closesTable(const QString& line) { return line.contains(QLatin1String("</table>"), Qt::CaseInsensitive); }

// Text of an entity starting at s[i] ('&'); advances i past it.
QString entityText(const QString& s, qsizetype& i)
{
    const qsizetype end = s.indexOf(QLatin1Char(';'), i);
    if (end < 0 || end - i > 10) {
        ++i;
        return QStringLiteral("&");
    }
    const QStringView name = QStringView(s).mid(i + 1, end - i - 1);
    i = end + 1;
    if (name == QLatin1String("nbsp"))
        return QStringLiteral(" ");
    if (name == QLatin1String("amp"))
        return QStringLiteral("&");
    if (name == QLatin1String("lt"))
        return QStringLiteral("<");
    if (name == QLatin1String("gt"))
        return QStringLiteral(">");
    if (name == QLatin1String("quot"))
        return QStringLiteral("\"");
    if (name.startsWith(QLatin1Char('#'))) {
        bool ok = false;
        const uint code = name.startsWith(QLatin1String("#x"), Qt::CaseInsensitive) ? name.mid(2).toUInt(&ok, 16)
                                                                                     : name.mid(1).toUInt(&ok);
        if (ok && code > 0 && code <= 0x10FFFF) {
            const char32_t c = code;
            return QString::fromUcs4(&c, 1);
        }
    }
    return QStringLiteral("&") + name.toString() + QLatin1Char(';');
}

// One source line read as text: the text outside table cells, and the cells when it holds a row.
struct LineText {
    QString plain;
    QStringList cells;
    bool row = false;
    bool opensTable = false;
    bool closesTable = false;
};

LineText readLine(const QString& s)
{
    LineText t;
    QString* into = &t.plain;
    QString cell;
    for (qsizetype i = 0; i < s.size();) {
        const QChar c = s[i];
        if (c == QLatin1Char('<')) {
            qsizetype end = s.indexOf(QLatin1Char('>'), i);
            if (end < 0)
                end = s.size() - 1;
            const QStringView tag = QStringView(s).mid(i + 1, end - i - 1).trimmed();
            auto is = [&](const char* name) {
                const QLatin1String n(name);
                return tag.startsWith(n, Qt::CaseInsensitive)
                       && (tag.size() == n.size() || !tag[n.size()].isLetterOrNumber());
            };
            if (is("td") || is("th")) {
                t.row = true;
                cell.clear();
                into = &cell;
            } else if (is("/td") || is("/th")) {
                t.cells << cell.trimmed();
                into = &t.plain;
            } else if (is("table")) {
                t.opensTable = true;
            } else if (is("/table")) {
                t.closesTable = true;
            }
            i = end + 1;
        } else if (c == QLatin1Char('&')) {
            *into += entityText(s, i);
        } else {
            if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
                *into += c;
            ++i;
        }
    }
    return t;
}

} // namespace

QString HtmlForView(const QStringList& lines, int rowsPerTable)
{
    qsizetype size = 0;
    for (const QString& line : lines)
        size += line.size() + 1;
    QString out;
    out.reserve(size + size / 8);
    QString opening;
    bool inTable = false;
    int rows = 0;
    for (const QString& line : lines) {
        const qsizetype start = tableStart(line);
        if (start >= 0 && !closesTable(line)) {
            inTable = true;
            opening = line.mid(start);
            rows = 0;
        } else if (inTable && opensRow(line)) {
            if (rows >= rowsPerTable) {
                out += QLatin1String("</table>\n");
                out += opening;
                out += QLatin1Char('\n');
                rows = 0;
            }
            ++rows;
        }
        out += line;
        out += QLatin1Char('\n');
        if (inTable && start < 0 && closesTable(line))
            inTable = false;
    }
    return out;
}

int HtmlTableRows(const QStringList& lines)
{
    return int(std::count_if(lines.begin(), lines.end(), [](const QString& l) {
        return opensRow(l) || (tableStart(l) >= 0 && l.contains(QLatin1String("<tr"), Qt::CaseInsensitive));
    }));
}

QStringList HtmlFirstRows(const QStringList& lines, int rows)
{
    QStringList out;
    bool inTable = false;
    int seen = 0;
    for (const QString& line : lines) {
        if (seen >= rows)
            break;
        const qsizetype start = tableStart(line);
        if (start >= 0)
            inTable = !closesTable(line);
        else if (inTable && closesTable(line))
            inTable = false;
        if (opensRow(line) || (start >= 0 && line.contains(QLatin1String("<tr"), Qt::CaseInsensitive)))
            ++seen;
        out << line;
    }
    if (inTable)
        out << QStringLiteral("</table>");
    return out;
}

QString HtmlAsPlainText(const QStringList& lines)
{
    std::vector<LineText> read;
    read.reserve(size_t(lines.size()));
    // Column widths per table; rows outside any table form tables of their own.
    std::vector<int> tableOf(size_t(lines.size()), -1);
    std::vector<QList<int>> widths;
    bool inTable = false;
    for (qsizetype k = 0; k < lines.size(); ++k) {
        read.push_back(readLine(lines[k]));
        const LineText& t = read.back();
        if (t.opensTable || (t.row && !inTable)) {
            widths.emplace_back();
            inTable = true;
        }
        if (t.row) {
            QList<int>& w = widths.back();
            for (qsizetype c = 0; c < t.cells.size(); ++c) {
                if (c >= w.size())
                    w.append(0);
                w[c] = std::max(w[c], int(t.cells[c].size()));
            }
            tableOf[size_t(k)] = int(widths.size()) - 1;
        }
        if (t.closesTable)
            inTable = false;
    }

    QString out;
    for (size_t k = 0; k < read.size(); ++k) {
        const LineText& t = read[k];
        const QString plain = t.plain.trimmed();
        if (!t.row) {
            out += plain;
            out += QLatin1Char('\n');
            continue;
        }
        if (!plain.isEmpty()) {
            out += plain;
            out += QLatin1Char('\n');
        }
        const QList<int>& w = widths[size_t(tableOf[k])];
        QString row;
        for (qsizetype c = 0; c < t.cells.size(); ++c) {
            if (c > 0)
                row += QLatin1String("  ");
            row += c + 1 < t.cells.size() ? t.cells[c].leftJustified(w[c]) : t.cells[c];
        }
        out += row;
        out += QLatin1Char('\n');
    }
    return out;
}

namespace {

std::unique_ptr<QTextDocument> plainDocument(const QString& text, QThread* guiThread)
{
    auto document = std::make_unique<QTextDocument>();
    document->setPlainText(text);
    document->moveToThread(guiThread);
    return document;
}

} // namespace

PreparedViews::PreparedViews() = default;
PreparedViews::~PreparedViews() = default;

std::unique_ptr<PreparedViews> PrepareReportViews(const QStringList& lines, bool html, QThread* guiThread)
{
    auto views = std::make_unique<PreparedViews>();
    views->lines = lines;
    views->text = plainDocument(lines.join(QLatin1Char('\n')), guiThread);
    if (html && HtmlTableRows(lines) > kViewMaxRichRows)
        views->htmlText = plainDocument(HtmlAsPlainText(lines), guiThread);
    return views;
}

void InstallPlainText(QPlainTextEdit* edit, std::unique_ptr<QTextDocument> document)
{
    // The layout is made here, in the edit's thread; it only counts the blocks.
    document->setDocumentLayout(new QPlainTextDocumentLayout(document.get()));
    document->setDefaultFont(edit->font());
    // The edit deletes the document it made itself; one of ours is deleted here.
    QTextDocument* previous = edit->document();
    const bool ours = previous && previous->parent() == edit;
    document->setParent(edit);
    edit->setDocument(document.release());
    if (ours)
        previous->deleteLater();
}

// ---- the widgets ------------------------------------------------------------------------

RichReportLoader::RichReportLoader(QTextBrowser* browser) : QObject(browser), browser_(browser) {}

RichReportLoader::~RichReportLoader()
{
    if (worker_) {
        worker_->wait();
        delete worker_;
        delete built_;
    }
}

void RichReportLoader::load(const QStringList& lines, const QString& anchor)
{
    const QString html = HtmlForView(lines);
    if (HtmlTableRows(lines) <= kViewFirstRows) {
        if (worker_)
            stale_ = true;
        pendingHtml_.clear();
        if (!worker_) {
            html_.clear();   // a build waiting to start is not wanted any more
            ++builds_;
        }
        browser_->setHtml(html);
        if (!anchor.isEmpty())
            browser_->scrollToAnchor(anchor);
        Q_EMIT loaded();
        return;
    }
    browser_->setHtml(HtmlForView(HtmlFirstRows(lines, kViewFirstRows)));
    if (worker_) {
        // One build at a time: the newest waits for the running one, which is then thrown away.
        stale_ = true;
        pendingHtml_ = html;
        pendingAnchor_ = anchor;
        return;
    }
    html_ = html;
    anchor_ = anchor;
    // The build starts once the first rows are on the screen, so it does not slow them down.
    QTimer::singleShot(0, this, [this, id = ++builds_] {
        if (id == builds_ && !worker_ && !html_.isEmpty())
            start();
    });
}

void RichReportLoader::clear()
{
    if (worker_)
        stale_ = true;
    pendingHtml_.clear();
    if (!worker_) {
        html_.clear();
        ++builds_;
    }
    browser_->clear();
}

void RichReportLoader::start()
{
    stale_ = false;
    worker_ = QThread::create([this] {
        auto* document = new QTextDocument;
        document->setUndoRedoEnabled(false);
        document->setHtml(html_);
        document->moveToThread(browser_->thread());
        built_ = document;
    });
    // finishNow may have taken this build already when its signal arrives.
    connect(worker_, &QThread::finished, this, [this, id = ++builds_] {
        if (id == builds_)
            workerDone();
    });
    worker_->start();
}

void RichReportLoader::workerDone()
{
    if (!worker_)
        return;
    worker_->wait();
    delete worker_;
    worker_ = nullptr;
    QTextDocument* document = std::exchange(built_, nullptr);
    html_.clear();
    if (!stale_) {
        show(document);
        if (!anchor_.isEmpty())
            browser_->scrollToAnchor(anchor_);
        Q_EMIT loaded();
        return;
    }
    delete document;
    if (!pendingHtml_.isEmpty()) {
        html_ = std::exchange(pendingHtml_, QString());
        anchor_ = std::exchange(pendingAnchor_, QString());
        start();
    }
}

void RichReportLoader::finishNow()
{
    if (!worker_ && !html_.isEmpty())
        start();
    while (worker_)
        workerDone();
}

void RichReportLoader::show(QTextDocument* document)
{
    if (!document)
        return;
    const int scrolled = browser_->verticalScrollBar()->value();
    // The view deletes the document it made itself; one of ours is deleted here.
    QTextDocument* previous = browser_->document();
    const bool ours = previous && previous->parent() == browser_;
    document->setParent(browser_);
    browser_->setDocument(document);
    if (ours)
        previous->deleteLater();
    browser_->verticalScrollBar()->setValue(scrolled);
}

HtmlTextView::HtmlTextView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("HtmlTextView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(6, 4, 6, 4);
    note_ = new QLabel(this);
    note_->setObjectName(QStringLiteral("HtmlTextNote"));
    note_->setWordWrap(true);
    open_ = new QPushButton(this);
    open_->setObjectName(QStringLiteral("HtmlTextOpenInBrowser"));
    bar->addWidget(note_, 1);
    bar->addWidget(open_);
    layout->addLayout(bar);
    text_ = new QPlainTextEdit(this);
    text_->setObjectName(QStringLiteral("HtmlTextBody"));
    text_->setReadOnly(true);
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    text_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    layout->addWidget(text_);
    connect(open_, &QPushButton::clicked, this, [this] {
        if (!file_.isEmpty())
            QDesktopServices::openUrl(QUrl::fromLocalFile(file_));
    });
    retranslate();
}

void HtmlTextView::retranslate()
{
    note_->setText(TranslateMsg("msgHtmlAsText",
                                "Raport HTML jest zbyt duży, by pokazać go tutaj z formatowaniem; poniżej jego tekst."));
    open_->setText(TranslateMsg("msgOpenInBrowser", "Otwórz w przeglądarce"));
}

void HtmlTextView::setReport(const QStringList& htmlLines, const QString& htmlFile,
                             std::unique_ptr<QTextDocument> prepared)
{
    file_ = htmlFile;
    open_->setEnabled(!htmlFile.isEmpty());
    if (prepared)
        InstallPlainText(text_, std::move(prepared));
    else
        text_->setPlainText(HtmlAsPlainText(htmlLines));
}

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
    hide();
}

void GenerationProgress::started()
{
    bar_->setRange(0, 0);   // busy until the walk tells its length
    cancel_->setText(TranslateMsg("msgCancel", "Anuluj"));
    if (isHidden())
        delay_.start();
}

void GenerationProgress::progress(int done, int total)
{
    if (total <= 0)
        return;
    bar_->setRange(0, total);
    bar_->setValue(done);
}

void GenerationProgress::finished()
{
    delay_.stop();
    hide();
}

} // namespace trelvio
