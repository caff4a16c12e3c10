#pragma once
// The entry points of the PDF module (libtrelvio_pdf.so), resolved by name by its loader.

#include <QString>
#include <QStringList>

class QCoreApplication;

// A display-less GUI application for the run; the caller owns it.
using TrelvioPdfApplication = QCoreApplication* (*)(int* argc, char** argv);
// Writes the text report lines to path as a PDF titled after the raw file.
using TrelvioPdfWrite = bool (*)(const QString* path, const QStringList* lines, const QString* rawPath, QString* error);

inline constexpr const char* kTrelvioPdfModule = "trelvio_pdf";
inline constexpr const char* kTrelvioPdfApplication = "trelvio_pdf_application";
inline constexpr const char* kTrelvioPdfWrite = "trelvio_pdf_write";
