#pragma once
// "trelvio-cli qc": the quality report of a raw file, or with --drop-failing the report
// regenerated without the points that fail.

#include <QStringList>
#include <QTextStream>

namespace trelvio {

// args are the words after "qc". Exit codes: 0 every point passes, 1 some point fails (also
// with --drop-failing), 2 usage, 3 unreadable input or unwritable output.
int RunQc(const QStringList& args, QTextStream& out, QTextStream& err);

} // namespace trelvio
