/*
 * Renders the reports' small HTML subset without a browser engine. BuildReportPage skips <head>,
 * cuts each source line into text lines (split at <br>) and table rows, records anchors, and
 * measures line and column widths with cached font advances. Each line keeps only a source index
 * and a character range, so its content is rescanned whenever it is needed. scan walks a range's
 * tags and entities and feeds one of three sinks: MeasureSink for widths, ContentSink for the
 * styled runs that ReadPageLine hands to painting, and TextSink for the tab-separated plain text
 * that PageLineText gives to find and copy. ReportPageView stacks the lines at fixed heights,
 * scrolls, selects whole lines or one found match, follows links and prints page by page.
 */
#include "app/report_page.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QScrollBar>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace trelvio {

namespace {

constexpr int kMargin = 8;    // around the page
constexpr int kCellPad = 4;   // left and right of a cell's text
constexpr int kTableGap = 2;  // below a table

// Matches when the tag starts with name and the next character is not a letter or digit. Only the
// tag's ASCII capitals are folded, so name must be lowercase. "TD colspan=2" matches td, while
// "br" does not match b.
bool tagIs(QStringView tag, QLatin1StringView name)
{
    // Tag names are ASCII: compared by hand, a good deal faster than a folding compare.
    if (tag.size() < name.size())
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        char16_t c = tag[i].unicode();
        if (c >= u'A' && c <= u'Z')
            c += u'a' - u'A';
        if (c != name[i].unicode())
            return false;
    }
    return tag.size() == name.size() || !tag[name.size()].isLetterOrNumber();
}

// The value of attribute name in a tag's text, quoted or not; empty when it is not there.
QStringView attribute(QStringView tag, QLatin1StringView name)
{
    // A hit counts only when a blank precedes it and = follows right after it. This skips the
    // tag's own name and names inside others, such as data-name; no spaces may stand around =.
    for (qsizetype at = tag.indexOf(name, 0, Qt::CaseInsensitive); at >= 0;
         at = tag.indexOf(name, at + 1, Qt::CaseInsensitive)) {
        qsizetype i = at + name.size();
        if (at == 0 || !tag[at - 1].isSpace() || i >= tag.size() || tag[i] != QLatin1Char('='))
            continue;
        ++i;
        // A quoted value runs to the matching quote or to the tag's end; an unquoted value runs to
        // the next blank.
        if (i < tag.size() && (tag[i] == QLatin1Char('"') || tag[i] == QLatin1Char('\''))) {
            const qsizetype end = tag.indexOf(tag[i], i + 1);
            return tag.mid(i + 1, (end < 0 ? tag.size() : end) - i - 1);
        }
        qsizetype end = i;
        while (end < tag.size() && !tag[end].isSpace())
            ++end;
        return tag.mid(i, end - i);
    }
    return {};
}

// The character of an entity starting at s[i] ('&'); advances i past it.
char32_t entity(QStringView s, qsizetype& i)
{
    const qsizetype end = s.indexOf(QLatin1Char(';'), i);
    // With no semicolon within ten characters, the ampersand is taken as itself.
    if (end < 0 || end - i > 10) {
        ++i;
        return U'&';
    }
    const QStringView name = s.mid(i + 1, end - i - 1);
    const qsizetype start = i;
    i = end + 1;
    if (name == QLatin1String("nbsp"))
        return 0xA0;
    if (name == QLatin1String("amp"))
        return U'&';
    if (name == QLatin1String("lt"))
        return U'<';
    if (name == QLatin1String("gt"))
        return U'>';
    if (name == QLatin1String("quot"))
        return U'"';
    if (name == QLatin1String("apos"))
        return U'\'';
    if (name.startsWith(QLatin1Char('#'))) {
        bool ok = false;
        const uint code = name.startsWith(QLatin1String("#x"), Qt::CaseInsensitive) ? name.mid(2).toUInt(&ok, 16)
                                                                                     : name.mid(1).toUInt(&ok);
        // Numeric references, decimal or hex, count only between 1 and 0x10FFFF; anything else
        // falls through.
        if (ok && code > 0 && code <= 0x10FFFF)
            return code;
    }
    // The name and its semicolon are then scanned as ordinary text, so &copy; shows exactly as
    // written.
    i = start + 1;   // not an entity: the ampersand stands for itself
    return U'&';
}

// Reads a source range as a browser would: tags set bold, underline and links, table cells
// open and close, runs of white space fold into one blank and none opens or ends a line or cell.
// The sink gets cell(span), ch(c, bold, underline, href) and anchor(name).
template <typename Sink>
void scan(QStringView s, Sink& sink)
{
    // bold and underline count open tags, so nested <b> tags need as many closers; a closer never
    // takes a count below zero.
    int bold = 0;
    int underline = 0;
    QString href;
    bool blank = false;   // white space waits for the next character
    bool any = false;     // something shown in the line or cell
    for (qsizetype i = 0; i < s.size();) {
        const QChar c = s[i];
        if (c == QLatin1Char('<')) {
            // A < with no > takes the rest of the range as the tag.
            qsizetype end = s.indexOf(QLatin1Char('>'), i);
            if (end < 0)
                end = s.size() - 1;
            const QStringView tag = s.mid(i + 1, end - i - 1).trimmed();
            i = end + 1;
            // A new cell starts plain (or bold for th) whatever was open before it, and its
            // leading blanks are dropped. A missing or non-numeric colspan gives 0, which becomes
            // a span of 1.
            if (tagIs(tag, QLatin1String("td")) || tagIs(tag, QLatin1String("th"))) {
                const int span = attribute(tag, QLatin1String("colspan")).toInt();
                sink.cell(std::max(span, 1));
                bold = tagIs(tag, QLatin1String("th")) ? 1 : 0;
                underline = 0;
                blank = any = false;
            } else if (tagIs(tag, QLatin1String("strong")) || tagIs(tag, QLatin1String("b"))) {
                ++bold;
            } else if (tagIs(tag, QLatin1String("/strong")) || tagIs(tag, QLatin1String("/b"))) {
                bold = std::max(bold - 1, 0);
            } else if (tagIs(tag, QLatin1String("u"))) {
                ++underline;
            } else if (tagIs(tag, QLatin1String("/u"))) {
                underline = std::max(underline - 1, 0);
            } else if (tagIs(tag, QLatin1String("a"))) {
                // An <a> may carry a name, a link or both; an <a> without href clears the current
                // link.
                const QStringView name = attribute(tag, QLatin1String("name"));
                if (!name.isEmpty())
                    sink.anchor(name);
                href = attribute(tag, QLatin1String("href")).toString();
            } else if (tagIs(tag, QLatin1String("/a"))) {
                href.clear();
            }
            continue;
        }
        // Entities and surrogate pairs are decoded before the blank test, so &nbsp; (U+00A0) is
        // shown as a character, not folded into a blank.
        char32_t ch = c.unicode();
        if (c == QLatin1Char('&')) {
            ch = entity(s, i);
        } else if (c.isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
            ch = QChar::surrogateToUcs4(c, s[i + 1]);
            i += 2;
        } else {
            ++i;
        }
        // A blank only sets a flag and is written before the next shown character, so blanks
        // before the first character and at the end are never written. For example, "  a  b "
        // gives "a b".
        if (ch == U' ' || ch == U'\t' || ch == U'\r' || ch == U'\n') {
            blank = any;
            continue;
        }
        if (blank)
            sink.ch(U' ', bold > 0, underline > 0, href);
        blank = false;
        any = true;
        sink.ch(ch, bold > 0, underline > 0, href);
    }
}

// Width of the text of a line or of each of a row's cells.
struct MeasureSink {
    const PageMetrics& m;
    float width = 0;
    std::vector<std::pair<float, int>>* cells = nullptr;   // width, span
    void cell(int span)
    {
        if (cells)
            cells->emplace_back(0.f, span);
    }
    void ch(char32_t c, bool bold, bool, const QString&)
    {
        // Characters beyond 16 bits are measured as U+FFFF.
        const float a = m.advance(c > 0xFFFF ? char16_t(0xFFFF) : char16_t(c), bold);
        // In a row, text before the first cell goes to width, which row measurement ignores.
        if (cells && !cells->empty())
            cells->back().first += a;
        else
            width += a;
    }
    void anchor(QStringView) {}
};

struct ContentSink {
    PageLineContent content;
    bool row = false;
    // Runs go to the latest cell once a row has one, and otherwise to the line itself.
    std::vector<PageRun>& runs() { return content.cells.empty() ? content.runs : content.cells.back().runs; }
    void cell(int span)
    {
        content.cells.emplace_back();
        content.cells.back().span = span;
    }
    void ch(char32_t c, bool bold, bool underline, const QString& href)
    {
        if (row && content.cells.empty())
            return;   // text between a row's cells is not shown
        std::vector<PageRun>& r = runs();
        // A new run begins only where bold, underline or the link changes.
        if (r.empty() || r.back().bold != bold || r.back().underline != underline || r.back().href != href)
            r.push_back({QString(), bold, underline, href});
        if (c > 0xFFFF)
            r.back().text += QChar::fromUcs4(c);
        else
            r.back().text += QChar(char16_t(c));
    }
    void anchor(QStringView) {}
};

struct TextSink {
    QString text;
    bool cells = false;
    void cell(int)
    {
        if (cells)
            text += QLatin1Char('\t');
        cells = true;
    }
    void ch(char32_t c, bool, bool, const QString&)
    {
        // No-break spaces become plain blanks, so find and copy see ordinary spaces.
        if (c == 0xA0)
            c = U' ';
        if (c > 0xFFFF)
            text += QChar::fromUcs4(c);
        else
            text += QChar(char16_t(c));
    }
    void anchor(QStringView) {}
};

QStringView lineSource(const ReportPage& page, int line)
{
    // The line's text is a view into its source string; nothing is copied.
    const PageLine& l = page.lines[size_t(line)];
    return QStringView(page.source[l.source]).mid(l.from, l.to - l.from);
}

} // namespace

std::shared_ptr<const PageMetrics> PageMetrics::forFont(const QFont& font)
{
    auto m = std::make_shared<PageMetrics>();
    m->font = font;
    // The point size is turned into the pixel size the font resolves to, never under 6.
    m->font.setPixelSize(std::max(QFontInfo(font).pixelSize(), 6));
    m->boldFont = m->font;
    m->boldFont.setBold(true);
    const QFontMetricsF normal(m->font);
    const QFontMetricsF bold(m->boldFont);
    // Every 16-bit code the tables hold gets its normal and bold advance up front. No-break spaces
    // take a space's width, and the width of W is kept for all other characters.
    for (char16_t c = 0; c < m->normal.size(); ++c) {
        m->normal[c] = float(normal.horizontalAdvance(QChar(c)));
        m->bold[c] = float(bold.horizontalAdvance(QChar(c)));
    }
    m->normal[0xA0] = m->normal[' '];
    m->bold[0xA0] = m->bold[' '];
    m->otherNormal = float(normal.horizontalAdvance(QLatin1Char('W')));
    m->otherBold = float(bold.horizontalAdvance(QLatin1Char('W')));
    // Text lines take the font's line spacing plus 2 pixels and rows take its height plus 4, both
    // rounded up.
    m->textHeight = int(std::ceil(normal.lineSpacing())) + 2;
    m->rowHeight = int(std::ceil(normal.height())) + 4;
    return m;
}

std::shared_ptr<const ReportPage> BuildReportPage(const QStringList& lines, std::shared_ptr<const PageMetrics> metrics)
{
    auto page = std::make_shared<ReportPage>();
    page->source = lines;
    page->metrics = metrics;
    const PageMetrics& m = *metrics;
    struct Spanning {
        int table, column, span;
        int width;
    };
    // Widths of cells that span columns wait in spanning until every row's single cells have set
    // the column widths.
    std::vector<Spanning> spanning;
    std::vector<std::pair<float, int>> cells;
    bool inHead = false;
    bool inTable = false;
    // A text line covers source[from, to); the page grows to fit it plus both margins.
    auto textLine = [&](int source, qsizetype from, qsizetype to) {
        page->lines.push_back({source, int(from), int(to), -1});
        MeasureSink sink{m};
        scan(lineSource(*page, int(page->lines.size()) - 1), sink);
        page->width = std::max(page->width, 2 * kMargin + int(std::ceil(sink.width)));
    };
    auto row = [&](int source, qsizetype from, qsizetype to) {
        // A row belongs to the table opened last, whose columns only ever widen.
        const int table = int(page->columns.size()) - 1;
        page->lines.push_back({source, int(from), int(to), table});
        cells.clear();
        MeasureSink sink{m, 0.f, &cells};
        scan(lineSource(*page, int(page->lines.size()) - 1), sink);
        std::vector<int>& columns = page->columns.back();
        int column = 0;
        for (const auto& [w, span] : cells) {
            // A cell needs its text width plus padding on both sides and one more pixel: a text
            // width of 30.2 gives 31 + 8 + 1 = 40.
            const int need = int(std::ceil(w)) + 2 * kCellPad + 1;
            if (size_t(column + span) > columns.size())
                columns.resize(size_t(column + span), 2 * kCellPad + 1);
            if (span == 1)
                columns[size_t(column)] = std::max(columns[size_t(column)], need);
            else
                spanning.push_back({table, column, span, need});
            column += span;
        }
    };
    // Head and table state carry across source lines, but text lines and rows never continue past
    // the end of their source line.
    for (int k = 0; k < lines.size(); ++k) {
        const QString& s = lines[k];
        qsizetype segment = 0;   // where the text line being read starts
        bool visible = false;    // it shows something
        qsizetype rowStart = -1;
        for (qsizetype i = 0; i < s.size();) {
            const qsizetype open = s.indexOf(QLatin1Char('<'), i);
            const qsizetype textEnd = open < 0 ? s.size() : open;
            // Only text outside head and tables counts, and scanning stops once something
            // non-blank is seen. Entities count as shown, since & is not blank.
            for (qsizetype j = i; !visible && !inHead && !inTable && j < textEnd; ++j)
                visible = !s[j].isSpace();
            if (open < 0)
                break;
            i = open;
            qsizetype end = s.indexOf(QLatin1Char('>'), i);
            // A < with no > takes the rest of the source line as the tag.
            if (end < 0)
                end = s.size() - 1;
            const QStringView tag = QStringView(s).mid(i + 1, end - i - 1).trimmed();
            const qsizetype tagStart = i;
            i = end + 1;
            if (inHead) {
                if (tagIs(tag, QLatin1String("/head"))) {
                    inHead = false;
                    segment = i;
                }
            } else if (tagIs(tag, QLatin1String("head"))) {
                inHead = true;
            } else if (tagIs(tag, QLatin1String("table"))) {
                if (visible)
                    textLine(k, segment, tagStart);
                visible = false;
                inTable = true;
                page->columns.emplace_back();
            } else if (tagIs(tag, QLatin1String("a"))) {
                // The line it stands in: the row or text line read now, written next.
                const QStringView name = attribute(tag, QLatin1String("name"));
                if (!name.isEmpty())
                    page->anchors.insert(name.toString(), int(page->lines.size()));
            } else if (inTable) {
                // A <tr> also ends a row left open by the previous one, and </tr> includes itself
                // in the row.
                if (tagIs(tag, QLatin1String("tr"))) {
                    if (rowStart >= 0)
                        row(k, rowStart, tagStart);
                    rowStart = tagStart;
                } else if (tagIs(tag, QLatin1String("/tr")) && rowStart >= 0) {
                    row(k, rowStart, i);
                    rowStart = -1;
                } else if (tagIs(tag, QLatin1String("/table"))) {
                    if (rowStart >= 0)
                        row(k, rowStart, tagStart);
                    rowStart = -1;
                    inTable = false;
                    segment = i;
                }
            } else if (tagIs(tag, QLatin1String("br"))) {
                // Every <br> ends a line, even an empty one, so repeated breaks give blank lines.
                // The line's range includes the <br> tag, which scan ignores.
                textLine(k, segment, i);
                segment = i;
                visible = false;
            }
        }
        // A row still open ends with its source line.
        if (inTable && rowStart >= 0)
            row(k, rowStart, s.size());
        // Trailing text becomes a line only if it shows something.
        if (!inTable && !inHead && visible)
            textLine(k, segment, s.size());
    }
    // A cell over several columns widens the last of them when they are too narrow for it.
    for (const Spanning& sp : spanning) {
        std::vector<int>& columns = page->columns[size_t(sp.table)];
        int have = 0;
        for (int c = sp.column; c < sp.column + sp.span; ++c)
            have += columns[size_t(c)];
        // For example, with columns of 40 and 30 under a spanning cell needing 100, have is 70, so
        // the second column becomes 60.
        if (have < sp.width)
            columns[size_t(sp.column + sp.span - 1)] += sp.width - have;
    }
    // Each table needs its columns, both margins and one pixel for the last border.
    for (const std::vector<int>& columns : page->columns) {
        int w = 2 * kMargin;
        for (int c : columns)
            w += c;
        page->width = std::max(page->width, w + 1);
    }
    return page;
}

// Styled runs of one line, split per cell for a table row, as paintLine draws them.
PageLineContent ReadPageLine(const ReportPage& page, int line)
{
    ContentSink sink;
    sink.row = page.lines[size_t(line)].table >= 0;
    scan(lineSource(page, line), sink);
    return std::move(sink.content);
}

// Plain text of one line, with cells separated by tabs, as find, copy and match offsets see it.
QString PageLineText(const ReportPage& page, int line)
{
    TextSink sink;
    scan(lineSource(page, line), sink);
    return std::move(sink.text);
}

// ---- the view -------------------------------------------------------------------------------

ReportPageView::ReportPageView(QWidget* parent) : QAbstractScrollArea(parent)
{
    // The report's own style: 9 pt Arial.
    QFont font(QStringLiteral("Arial"));
    // SansSerif is the fallback hint where Arial is missing.
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(9);
    metrics_ = PageMetrics::forFont(font);
    // paintEvent fills the white background itself.
    viewport()->setAutoFillBackground(false);
    viewport()->setCursor(Qt::IBeamCursor);
    setFocusPolicy(Qt::StrongFocus);
    updateBars();
}

void ReportPageView::setPage(std::shared_ptr<const ReportPage> page)
{
    page_ = std::move(page);
    tops_.clear();
    anchorLine_ = currentLine_ = -1;
    match_ = {};
    // tops_ holds each line's top in content coordinates plus one closing entry for the bottom, so
    // a line's height is the next entry minus its own. With margin 8, textHeight 16 and rowHeight
    // 20, a text line, then a one-row table, then another text line gives 8, 24, 46, 62.
    int y = kMargin;
    if (page_) {
        const std::vector<PageLine>& lines = page_->lines;
        tops_.reserve(lines.size() + 1);
        for (size_t i = 0; i < lines.size(); ++i) {
            tops_.push_back(y);
            if (lines[i].table < 0) {
                y += metrics_->textHeight;
            } else {
                y += metrics_->rowHeight;
                // The gap follows the last row of each table, including when the next line is
                // another table's row.
                if (i + 1 == lines.size() || lines[i + 1].table != lines[i].table)
                    y += kTableGap;
            }
        }
    }
    // The closing entry is pushed even without a page, so tops_ is never empty after setPage.
    tops_.push_back(y);
    updateBars();
    // A new page resets the selection, the found match and both scroll positions.
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    viewport()->update();
}

int ReportPageView::lineCount() const { return page_ ? int(page_->lines.size()) : 0; }

void ReportPageView::updateBars()
{
    // The scrollable height is the last line's bottom plus the lower margin; each range shrinks to
    // 0 when the content fits.
    const int height = tops_.empty() ? 0 : tops_.back() + kMargin;
    const int width = page_ ? page_->width : 0;
    const QSize view = viewport()->size();
    verticalScrollBar()->setRange(0, std::max(0, height - view.height()));
    verticalScrollBar()->setPageStep(view.height());
    // One scroll step moves three text lines.
    verticalScrollBar()->setSingleStep(metrics_->textHeight * 3);
    horizontalScrollBar()->setRange(0, std::max(0, width - view.width()));
    horizontalScrollBar()->setPageStep(view.width());
    horizontalScrollBar()->setSingleStep(20);
}

void ReportPageView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateBars();
}

int ReportPageView::lineAt(int y) const
{
    if (lineCount() == 0)
        return -1;
    const int at = y + verticalScrollBar()->value();
    const auto it = std::upper_bound(tops_.begin(), tops_.end(), at);
    if (it == tops_.begin())
        return 0;
    const int line = int(it - tops_.begin()) - 1;
    return line < lineCount() ? line : -1;
}

QRect ReportPageView::lineRect(int line) const
{
    if (line < 0 || line >= lineCount())
        return {};
    // The rectangle is in viewport coordinates and at least as wide as the viewport, so a
    // highlight covers the full width.
    return QRect(-horizontalScrollBar()->value(), lineTop(line) - verticalScrollBar()->value(),
                 std::max(page_->width, viewport()->width()), lineTop(line + 1) - lineTop(line));
}

void ReportPageView::paintLine(QPainter& painter, int line, QPoint origin, bool selected) const
{
    const PageMetrics& m = *metrics_;
    const PageLine& l = page_->lines[size_t(line)];
    const int height = l.table < 0 ? m.textHeight : m.rowHeight;
    if (selected)
        painter.fillRect(QRect(origin.x(), origin.y(), std::max(page_->width, viewport()->width()), height),
                         palette().color(QPalette::Active, QPalette::Highlight).lighter(160));
    // Content is rescanned from the source every time the line is painted.
    const PageLineContent content = ReadPageLine(*page_, line);
    // match_ offsets count in PageLineText's plain text, so offset advances by each run's length
    // and by the tab between cells.
    const bool marked = match_.line == line && match_.length > 0;
    int offset = 0;   // of the run in the line's plain text
    // Draws runs from x on the baseline, marking the found text.
    auto drawRuns = [&](const std::vector<PageRun>& runs, qreal x, qreal baseline) {
        for (const PageRun& run : runs) {
            QFont font = run.bold ? m.boldFont : m.font;
            font.setUnderline(run.underline || !run.href.isEmpty());
            const QFontMetricsF fm(font);
            const qreal w = fm.horizontalAdvance(run.text);
            if (marked) {
                // The match is clipped to this run. A match at 5 of length 3 skips a first run of
                // 4 characters (from 5, to 4) and covers characters 1 to 3 of the next run, which
                // starts at offset 4.
                const int from = std::max(match_.start - offset, 0);
                const int to = std::min(match_.start + match_.length - offset, int(run.text.size()));
                if (from < to) {
                    const qreal a = fm.horizontalAdvance(run.text.left(from));
                    const qreal b = fm.horizontalAdvance(run.text.left(to));
                    painter.fillRect(QRectF(x + a, baseline - fm.ascent(), b - a, fm.height()),
                                     palette().color(QPalette::Active, QPalette::Highlight));
                }
            }
            painter.setFont(font);
            // Links are drawn underlined and blue.
            painter.setPen(run.href.isEmpty() ? QColor(Qt::black) : QColor(0, 0, 238));
            painter.drawText(QPointF(x, baseline), run.text);
            x += w;
            offset += int(run.text.size());
        }
    };
    const QFontMetricsF fm(m.font);
    if (l.table < 0) {
        // Text is centered vertically in the line's height.
        drawRuns(content.runs, origin.x() + kMargin, origin.y() + (m.textHeight - fm.height()) / 2 + fm.ascent());
        return;
    }
    const std::vector<int>& columns = page_->columns[size_t(l.table)];
    int x = origin.x() + kMargin;
    int column = 0;
    for (size_t c = 0; c < content.cells.size(); ++c) {
        const PageCell& cell = content.cells[c];
        if (c > 0)
            ++offset;   // the tab between cells
        int w = 0;
        // A cell's width sums the columns it spans, cut off at the table's column count.
        for (int k = column; k < column + cell.span && k < int(columns.size()); ++k)
            w += columns[size_t(k)];
        column += cell.span;
        painter.setPen(QColor(Qt::black));
        // Each cell gets a box of the row's full height, and its text is centered horizontally in
        // it.
        painter.drawRect(QRect(x, origin.y(), w, m.rowHeight));
        qreal textWidth = 0;
        for (const PageRun& run : cell.runs)
            textWidth += QFontMetricsF(run.bold ? m.boldFont : m.font).horizontalAdvance(run.text);
        drawRuns(cell.runs, x + (w - textWidth) / 2, origin.y() + (m.rowHeight - fm.height()) / 2 + fm.ascent());
        x += w;
    }
}

void ReportPageView::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), Qt::white);
    if (lineCount() == 0)
        return;
    // The selection is the line range between anchor and current line, in either order; low is -1
    // when no selection is set.
    const int low = std::min(anchorLine_, currentLine_);
    const int high = std::max(anchorLine_, currentLine_);
    const int dx = -horizontalScrollBar()->value();
    const int dy = -verticalScrollBar()->value();
    // Painting starts at the line under the top edge and stops at the first line whose top is
    // below the bottom.
    for (int line = std::max(lineAt(0), 0); line < lineCount(); ++line) {
        const int y = lineTop(line) + dy;
        if (y > viewport()->height())
            break;
        paintLine(painter, line, QPoint(dx, y), low >= 0 && line >= low && line <= high);
    }
}

void ReportPageView::showLine(int line)
{
    const QRect r = lineRect(line);
    QScrollBar* bar = verticalScrollBar();
    // The view scrolls just enough to bring the line fully into view, and not at all if it already
    // is.
    if (r.top() < 0)
        bar->setValue(bar->value() + r.top());
    else if (r.bottom() > viewport()->height())
        bar->setValue(bar->value() + r.bottom() - viewport()->height() + 1);
    viewport()->update();
}

bool ReportPageView::scrollToAnchor(const QString& name)
{
    if (!page_ || !page_->anchors.contains(name) || lineCount() == 0)
        return false;
    // Anchors recorded after the last line map to lines.size(), so they are clamped to the last
    // line; the target line is then scrolled to the top.
    const int line = std::min(page_->anchors.value(name), lineCount() - 1);
    verticalScrollBar()->setValue(lineTop(line));
    viewport()->update();
    return true;
}

void ReportPageView::moveToStart()
{
    anchorLine_ = currentLine_ = -1;
    match_ = {};
    verticalScrollBar()->setValue(0);
    viewport()->update();
}

bool ReportPageView::find(const QString& what, QTextDocument::FindFlags flags)
{
    if (what.isEmpty() || lineCount() == 0)
        return false;
    // The search continues after the current match in its line, otherwise below the selected
    // lines, otherwise from the first line. Matches never span lines, and the search does not
    // wrap.
    int line = 0;
    int from = 0;
    if (match_.line >= 0) {
        line = match_.line;
        from = match_.start + match_.length;
    } else if (anchorLine_ >= 0) {
        line = std::max(anchorLine_, currentLine_) + 1;
    }
    const Qt::CaseSensitivity cs = flags.testFlag(QTextDocument::FindCaseSensitively) ? Qt::CaseSensitive
                                                                                        : Qt::CaseInsensitive;
    for (; line < lineCount(); ++line, from = 0) {
        const qsizetype at = PageLineText(*page_, line).indexOf(what, from, cs);
        if (at < 0)
            continue;
        // A match replaces any line selection.
        anchorLine_ = currentLine_ = -1;
        match_ = {line, int(at), int(what.size())};
        showLine(line);
        return true;
    }
    return false;
}

bool ReportPageView::hasSelection() const { return match_.line >= 0 || anchorLine_ >= 0; }

QString ReportPageView::selectedText() const
{
    // A found match takes precedence over a line selection.
    if (match_.line >= 0)
        return PageLineText(*page_, match_.line).mid(match_.start, match_.length);
    if (anchorLine_ < 0)
        return {};
    QStringList text;
    for (int line = std::min(anchorLine_, currentLine_); line <= std::max(anchorLine_, currentLine_); ++line)
        text << PageLineText(*page_, line);
    return text.join(QLatin1Char('\n'));
}

void ReportPageView::copy() const
{
    if (hasSelection())
        QApplication::clipboard()->setText(selectedText());
}

void ReportPageView::selectAll()
{
    if (lineCount() == 0)
        return;
    match_ = {};
    anchorLine_ = 0;
    currentLine_ = lineCount() - 1;
    viewport()->update();
}

QString ReportPageView::toPlainText() const
{
    QString text;
    for (int line = 0; line < lineCount(); ++line) {
        if (line > 0)
            text += QLatin1Char('\n');
        text += PageLineText(*page_, line);
    }
    return text;
}

QString ReportPageView::linkAt(QPoint pos) const
{
    const int line = lineAt(pos.y());
    // Links are found only in text lines; the walk repeats paintLine's run layout from the left
    // margin.
    if (line < 0 || page_->lines[size_t(line)].table >= 0)
        return {};
    const PageLineContent content = ReadPageLine(*page_, line);
    qreal x = kMargin - horizontalScrollBar()->value();
    for (const PageRun& run : content.runs) {
        const qreal w = QFontMetricsF(run.bold ? metrics_->boldFont : metrics_->font).horizontalAdvance(run.text);
        if (pos.x() >= x && pos.x() < x + w)
            return run.href;
        x += w;
    }
    return {};
}

void ReportPageView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || lineCount() == 0)
        return;
    const QPoint pos = event->position().toPoint();
    const QString href = linkAt(pos);
    // Links to #name stay inside the page.
    if (href.startsWith(QLatin1Char('#'))) {
        scrollToAnchor(href.mid(1));
        return;
    }
    if (!href.isEmpty()) {
        const QUrl url(href);
        // When a base is set, relative links resolve against base_ as local files.
        QDesktopServices::openUrl(url.isRelative() && !base_.isEmpty()
                                      ? QUrl::fromLocalFile(QDir(base_).absoluteFilePath(url.path()))
                                      : url);
        return;
    }
    const int line = lineAt(pos.y());
    // A click below the last line selects the last line; with Shift the selection extends from its
    // existing anchor.
    currentLine_ = line < 0 ? lineCount() - 1 : line;
    if (!(event->modifiers() & Qt::ShiftModifier) || anchorLine_ < 0)
        anchorLine_ = currentLine_;
    match_ = {};
    viewport()->update();
}

void ReportPageView::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton) || anchorLine_ < 0)
        return;
    const int y = event->position().toPoint().y();
    // y is clamped into the viewport, so dragging past an edge picks the edge line, and showLine
    // scrolls further on each move.
    const int line = lineAt(std::clamp(y, 0, viewport()->height() - 1));
    currentLine_ = line < 0 ? lineCount() - 1 : line;
    showLine(currentLine_);
}

void ReportPageView::keyPressEvent(QKeyEvent* event)
{
    if (event == QKeySequence::Copy) {
        copy();
    } else if (event == QKeySequence::SelectAll) {
        selectAll();
    } else if (event->key() == Qt::Key_Home) {
        verticalScrollBar()->setValue(0);
    } else if (event->key() == Qt::Key_End) {
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    } else {
        QAbstractScrollArea::keyPressEvent(event);
    }
}

void ReportPageView::print(QPagedPaintDevice* device) const
{
    QPainter painter(device);
    // Nothing is printed when the painter cannot begin on the device or the page is empty.
    if (!painter.isActive() || lineCount() == 0)
        return;
    // Screen pixels to the device's, narrowed when the page is wider than the paper.
    qreal scale = qreal(device->logicalDpiY()) / qreal(logicalDpiY());
    // For example, at 96 dpi on screen and 600 on paper the scale is 6.25; a page 1000 px wide on
    // paper 4800 device pixels wide narrows it to 4.8.
    if (page_->width * scale > device->width())
        scale = qreal(device->width()) / qreal(page_->width);
    painter.scale(scale, scale);
    // The page height is taken in screen pixels, the unit the lines are laid out in.
    const int pageHeight = int(device->height() / scale);
    int y = kMargin;
    for (int line = 0; line < lineCount(); ++line) {
        const int height = lineTop(line + 1) - lineTop(line);
        // A line that does not fit starts a new page unless it is the first on its page, so a line
        // taller than a page is still drawn once.
        if (y + height > pageHeight && y > kMargin) {
            device->newPage();
            y = kMargin;
        }
        // Printed lines are never highlighted, whatever the selection.
        paintLine(painter, line, QPoint(0, y), false);
        y += height;
    }
}

} // namespace trelvio
