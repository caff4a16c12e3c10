#pragma once
// The HTML report on the screen. A rich text document keeps every table cell as an object of
// its own: a report of 10 000 points takes seconds and hundreds of MB to build, one of 100 000
// minutes and gigabytes. The report's HTML is plain in form (a table row or a text line per
// source line; bold, underline, anchors, links), so the page indexes its lines once - where
// each line lies in the source, its table, the widths of every table's columns, the anchors -
// and the view draws only the lines on the screen, reading them from the source as it paints.
// The index is a few bytes a line and is built in a fraction of a second, on any thread.

#include <QAbstractScrollArea>
#include <QFont>
#include <QHash>
#include <QStringList>
#include <QTextDocument>

#include <array>
#include <memory>
#include <vector>

class QPagedPaintDevice;

namespace trelvio {

// Advances of the characters of the report's font, measured once in the GUI thread so that
// pages can be indexed on any thread.
struct PageMetrics {
    QFont font;   // pixel-sized, so screen and printer lay out alike
    QFont boldFont;
    std::array<float, 0x180> normal{};   // Latin-1 and Latin Extended-A
    std::array<float, 0x180> bold{};
    float otherNormal = 0;
    float otherBold = 0;
    int textHeight = 0;   // of a text line
    int rowHeight = 0;    // of a table row, its lower border included

    float advance(char16_t c, bool isBold) const
    {
        if (c < normal.size())
            return isBold ? bold[c] : normal[c];
        return isBold ? otherBold : otherNormal;
    }
    static std::shared_ptr<const PageMetrics> forFont(const QFont& font);
};

// A line of the page: a text line or a table row, a range of one source line.
struct PageLine {
    int source = 0;
    int from = 0;
    int to = 0;
    int table = -1;   // -1: a text line
};

struct ReportPage {
    QStringList source;
    std::vector<PageLine> lines;
    std::vector<std::vector<int>> columns;   // per table: column widths in pixels
    QHash<QString, int> anchors;             // name -> line
    int width = 0;                           // of the widest line
    std::shared_ptr<const PageMetrics> metrics;
};

std::shared_ptr<const ReportPage> BuildReportPage(const QStringList& lines, std::shared_ptr<const PageMetrics> metrics);

// A line read for drawing: its text runs, or its cells when it is a table row.
struct PageRun {
    QString text;
    bool bold = false;
    bool underline = false;
    QString href;
};
struct PageCell {
    std::vector<PageRun> runs;
    int span = 1;
};
struct PageLineContent {
    std::vector<PageRun> runs;
    std::vector<PageCell> cells;
};
PageLineContent ReadPageLine(const ReportPage& page, int line);
// The line as plain text: cells separated by tabs, no-break spaces as spaces.
QString PageLineText(const ReportPage& page, int line);

// The scroll area showing a page. Selection works on whole lines (a row copies as its cells
// separated by tabs); find marks the match in its line.
class ReportPageView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit ReportPageView(QWidget* parent = nullptr);

    const std::shared_ptr<const PageMetrics>& metrics() const { return metrics_; }
    // A page built with metrics(); an empty pointer clears the view.
    void setPage(std::shared_ptr<const ReportPage> page);
    const ReportPage* page() const { return page_.get(); }
    // Folder relative links resolve in.
    void setBaseFolder(const QString& folder) { base_ = folder; }

    bool scrollToAnchor(const QString& name);
    // Next match after the current one or the selection (from the top when there is none);
    // marks and shows it. False when there is no further match.
    bool find(const QString& what, QTextDocument::FindFlags flags = {});
    void moveToStart();
    bool hasSelection() const;
    QString selectedText() const;
    void copy() const;
    void selectAll();
    QString toPlainText() const;

    int lineCount() const;
    // The line at the viewport's y, -1 below the last one.
    int lineAt(int y) const;
    // The line's box in viewport coordinates.
    QRect lineRect(int line) const;

    // Prints the page, its width fitted to the paper's.
    void print(QPagedPaintDevice* device) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Match {
        int line = -1;
        int start = 0;
        int length = 0;
    };
    void updateBars();
    void showLine(int line);
    int lineTop(int line) const { return tops_[size_t(line)]; }
    void paintLine(QPainter& painter, int line, QPoint origin, bool selected) const;
    QString linkAt(QPoint viewportPos) const;

    std::shared_ptr<const PageMetrics> metrics_;
    std::shared_ptr<const ReportPage> page_;
    std::vector<int> tops_;   // y of each line and of the page's end
    QString base_;
    int anchorLine_ = -1;     // selected lines: anchorLine_ .. currentLine_
    int currentLine_ = -1;
    Match match_;
};

} // namespace trelvio
