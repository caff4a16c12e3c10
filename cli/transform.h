#pragma once
// "trelvio-cli transform": converts grid coordinates from one coordinate system to another.

#include <QStringList>
#include <QTextStream>

namespace trelvio {

// args are the words after "transform". Without X Y the pairs come from standard input.
// Exit codes: 0 done, 2 usage error, 3 a line or the output could not be handled.
int RunTransform(const QStringList& args, QTextStream& out, QTextStream& err);

} // namespace trelvio
