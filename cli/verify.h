#pragma once
// "trelvio-cli verify REPORT RAW [report options]": recomputes the seal of a report from the
// raw file, the companion files beside it and the settings, and says whether it matches.

#include <QStringList>
#include <QTextStream>

namespace trelvio {

// Exit codes: 0 matches, 1 something differs (each difference named on out, one per line),
// 2 usage, 3 the report or the raw file cannot be read.
int RunVerify(const QStringList& args, QTextStream& out, QTextStream& err);

} // namespace trelvio
