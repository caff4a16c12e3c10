/*
 * Writes the report's two Winkalk line collections unchanged, each replacing its file.
 */
#include "export/winkalk_export.h"

#include "common/files.h"
#include "common/language.h"

namespace trelvio {

namespace {

// Both exports share UTF-8 and CR LF line ends, and an empty collection gives an empty file.
bool writeLines(const QString& path, const QStringList& lines, QString* error)
{
    return WriteTextLines(path, lines, TextEncoding::Utf8, QStringLiteral("\r\n"), error);
}

} // namespace

QString WinkalkFileFilter()
{
    return TranslateMsg(QStringLiteral("msgSaveTxtFilter"),
                        QStringLiteral("Pliki tekstowe (*.txt)|*.txt|Wszystkie pliki (*.*)|*.*"));
}

bool ExportBaseStations(const TZidUduReport& report, const QString& path, QString* error)
{
    return writeLines(path, report.MemoWinkalkBP, error);
}

bool ExportWinkalkVectors(const TZidUduReport& report, const QString& path, QString* error)
{
    return writeLines(path, report.MemoWinkalk, error);
}

} // namespace trelvio
