#pragma once
// Lays the lines of a text report out into pages: one printed line per text line, no wrapping.

#include "print/page_canvas.h"
#include "print/page_layout.h"

#include <QFont>
#include <QStringList>

#include <functional>

namespace trelvio {

struct TReportPageSetup {
    TPageLayoutValues values;
    QFont font;
    int lineHeight = 0;
    int linesPerPage = 1;
};

// The report font of the given family at the layout's size, sized in device units so that it
// measures and plays back the same on every device.
QFont ReportFont(const QString& family, int points, int resolution);

// Layout values, font and line metrics for the canvas's page.
TReportPageSetup MeasureReportPage(const TPageCanvas& canvas, const QString& fontFamily);

// Paints lines on the canvas from BeginDoc to EndDoc. A page is begun after every full page, so
// an exact multiple of the lines per page ends with an empty page and no lines give one empty
// page. Returns false when the canvas could not be begun.
bool GenerateReportPages(TPageCanvas& canvas, const QStringList& lines, const QString& fontFamily);

// The lines of a text view's contents: an empty text has none, a final line end starts no line.
QStringList TextViewLines(const QString& text);

// The print job's title: the raw file's name without folder and extension, or the generic
// "Trelvio - wydruk" when no file is open.
QString PrintJobTitle(const QString& rawFilePath);

// What a preview asks for its pages: paint the document on the canvas.
using TGeneratePages = std::function<void(TPageCanvas&)>;

// A page generator over the lines the source gives at the time of each generation.
TGeneratePages ReportPagesGenerator(std::function<QStringList()> lines, QString fontFamily);

} // namespace trelvio
