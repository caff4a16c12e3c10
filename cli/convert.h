#pragma once
// "trelvio-cli convert RAW": prints the RW5 lines the report engine reads from a file.

#include <QStringList>
#include <QTextStream>

namespace trelvio {

// args are the words after "convert". Exit codes: 0 done, 2 usage, 3 unreadable input or
// unwritable output (one line on err naming the file).
int RunConvert(const QStringList& args, QTextStream& out, QTextStream& err);

} // namespace trelvio
