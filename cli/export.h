#pragma once
// "trelvio-cli export points|bases|vectors|kml RAW -o OUT": the exports of a generated report.

#include <QStringList>
#include <QTextStream>

namespace trelvio {

// args are the words after "export". Exit codes: 0 written, 2 usage, 3 unreadable input,
// unwritable output, or (kml) no recognised coordinate system in the raw file.
int RunExport(const QStringList& args, QTextStream& out, QTextStream& err);

} // namespace trelvio
