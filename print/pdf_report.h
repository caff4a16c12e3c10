#pragma once
// A text report as a paginated PDF (A4 portrait), the same pages the print preview shows.

#include <QString>
#include <QStringList>

#include <memory>

class QCoreApplication;

namespace trelvio {

// The monospaced family for reports printed without a text view to take the font from:
// DejaVu Sans Mono when its file is present (it has every Polish letter), otherwise the
// system's fixed-pitch font. Needs a GUI application.
QString MonospacedReportFontFamily();

// Writes lines as a PDF file; title is the document title. On failure returns false and sets
// error to a message naming the file. Needs a GUI application.
bool WriteReportPdf(const QString& path, const QStringList& lines, const QString& fontFamily,
                    const QString& title, QString* error);

// A GUI application for laying out text without a display: the offscreen platform unless
// QT_QPA_PLATFORM already names one.
std::unique_ptr<QCoreApplication> NewOffscreenGuiApplication(int& argc, char** argv);

} // namespace trelvio
