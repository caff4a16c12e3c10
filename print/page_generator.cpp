/*
 * Turns a list of text lines into report pages on any TPageCanvas. MeasureReportPage derives
 * margins, a device-sized font and lines per page from the canvas's page height.
 * GenerateReportPages then draws one line per row, calling NewPage whenever a page fills.
 * ReportPagesGenerator wraps this so the lines are fetched anew on each generation.
 */
#include "print/page_generator.h"

#include "common/files.h"
#include "common/language.h"

#include <QFontMetrics>

#include <algorithm>
#include <cmath>
#include <utility>

namespace trelvio {

QFont ReportFont(const QString& family, int points, int resolution)
{
    QFont font(family);
    font.setStyleHint(QFont::TypeWriter);
    // Converts points to device units: 6 pt at 300 units per inch is 25 pixels, and never less
    // than 1.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(points * resolution / 72.0))));
    return font;
}

TReportPageSetup MeasureReportPage(const TPageCanvas& canvas, const QString& fontFamily)
{
    TReportPageSetup s;
    const int height = canvas.PageHeight();
    s.values = ComputePageLayout(height, canvas.PageLayout().orientation());
    s.font = ReportFont(fontFamily, s.values.fontPoints, canvas.Resolution());
    // The line pitch is the glyph box of "A", so lines per page and each line's top use the same
    // step.
    s.lineHeight = QFontMetrics(s.font).boundingRect(QStringLiteral("A")).height();
    s.linesPerPage = LinesPerPage(height, s.values, s.lineHeight);
    return s;
}

bool GenerateReportPages(TPageCanvas& canvas, const QStringList& lines, const QString& fontFamily)
{
    if (!canvas.BeginDoc())
        return false;
    const TReportPageSetup s = MeasureReportPage(canvas, fontFamily);
    QPainter& painter = canvas.Painter();
    painter.setFont(s.font);
    int lineOnPage = 0;
    bool newPagePending = true;
    for (const QString& line : lines) {
        if (newPagePending) {
            // A new page's painter starts with default settings.
            painter.setFont(s.font);
            painter.setPen(Qt::black);
            lineOnPage = 0;
            newPagePending = false;
        }
        const int top = s.values.top + lineOnPage * s.lineHeight;
        // drawText takes a baseline, so adding the ascent puts the text inside its line slot.
        painter.drawText(s.values.left, top + QFontMetrics(s.font).ascent(), line);
        ++lineOnPage;
        if (lineOnPage == s.linesPerPage) {
            canvas.NewPage();
            newPagePending = true;
        }
    }
    canvas.EndDoc();
    return true;
}

QStringList TextViewLines(const QString& text)
{
    if (text.isEmpty())
        return {};
    QStringList lines = text.split(QLatin1Char('\n'));
    // "a\nb\n" splits into a, b and an empty string, which is dropped; only one trailing empty
    // entry goes.
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QString PrintJobTitle(const QString& rawFilePath)
{
    const QString name = FileNameNoExt(rawFilePath);
    return name.isEmpty() ? TranslateMsg("msgTvPrint", "Trelvio - wydruk") : name;
}

TGeneratePages ReportPagesGenerator(std::function<QStringList()> lines, QString fontFamily)
{
    return [lines = std::move(lines), family = std::move(fontFamily)](TPageCanvas& canvas) {
        GenerateReportPages(canvas, lines(), family);
    };
}

} // namespace trelvio
