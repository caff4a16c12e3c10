#pragma once
// What the printing tests share: numbered report lines, the expected page geometry measured
// here from the font (not taken from the code), and the poppler tools that read PDFs back.

#include <QFont>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QProcess>
#include <QStringList>

#include <cmath>

namespace printtest {

// "Wiersz 0001 żółć" ...: every line unique, with Polish letters.
inline QStringList NumberedLines(int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << QStringLiteral("Wiersz %1 zażółć gęślą jaźń").arg(i, 4, 10, QLatin1Char('0'));
    return lines;
}

// Lines per page on device: page height less 5 % (portrait) or 8 % (landscape) at the top and
// 5 % at the bottom, over the height of "A" in the family at 6 or 8 points on that device.
inline int ExpectedLinesPerPage(QPagedPaintDevice& device, const QString& family)
{
    const QPageLayout layout = device.pageLayout();
    const bool landscape = layout.orientation() == QPageLayout::Landscape;
    const int h = layout.fullRectPixels(device.logicalDpiY()).height();
    QFont font(family);
    font.setPointSize(landscape ? 8 : 6);
    const int lineHeight = QFontMetrics(font, &device).boundingRect(QStringLiteral("A")).height();
    const long top = std::lround(h * (landscape ? 0.08 : 0.05));
    const long bottom = std::lround(h * 0.05);
    return static_cast<int>((h - top - bottom) / lineHeight);
}

struct ProcessRun {
    int code = -1;
    QString out;
    QString err;
};

inline ProcessRun RunProcess(const QString& program, const QStringList& args,
                             const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    p.waitForFinished(60000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

inline QString Run(const QString& program, const QStringList& args)
{
    return RunProcess(program, args).out;
}

inline int PdfPageCount(const QString& pdf)
{
    for (const QString& line : Run(QStringLiteral("pdfinfo"), {pdf}).split(QLatin1Char('\n')))
        if (line.startsWith(QStringLiteral("Pages:")))
            return line.mid(6).trimmed().toInt();
    return -1;
}

// The non-empty text lines of one page (1-based), or of the whole file when page is 0.
inline QStringList PdfTextLines(const QString& pdf, int page = 0)
{
    QStringList args{QStringLiteral("-layout")};
    if (page > 0)
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    args << pdf << QStringLiteral("-");
    QStringList lines;
    for (const QString& line : Run(QStringLiteral("pdftotext"), args).split(QLatin1Char('\n'))) {
        const QString simple = line.simplified();
        if (!simple.isEmpty())
            lines << simple;
    }
    return lines;
}

} // namespace printtest
