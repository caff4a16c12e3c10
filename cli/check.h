#pragma once
// "trelvio-cli check": what the report does with every line of a raw file.

#include <QStringList>
#include <QTextStream>

namespace trelvio {

constexpr int ExitSomeNotUsed = 1;

// args are the words after "check". Exit codes: 0 every line is reported, read or skipped,
// 1 some line is not used, 2 usage, 3 unreadable input or unwritable output.
int RunCheck(const QStringList& args, QTextStream& out, QTextStream& err);

} // namespace trelvio
