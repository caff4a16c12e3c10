#pragma once
// What every fuzz target shares: a Qt application object, a private scratch folder, settings
// kept away from the user's, and the helpers that turn fuzz bytes into files and lines.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace trelvio::fuzz {

// Once per process: the application object (the catalogue is found beside the program), a
// scratch folder and XDG_CONFIG_HOME inside it, silent prompts.
void Init(int* argc, char*** argv);

// The scratch folder, ending in "/".
const QString& Scratch();

QByteArray Bytes(const uint8_t* data, size_t size);

// Writes bytes to a file in the scratch folder and returns its path.
QString WriteScratch(const QString& name, const QByteArray& bytes);
void RemoveScratch(const QString& name);

// The bytes read back as text lines through the program's own file reader, so decoding and
// line splitting are fuzzed as well.
QStringList LinesOf(const QByteArray& bytes);

// Splits the input at each line that is exactly "@@@@" (with its line end): parts of one
// input that go to different files.
std::vector<QByteArray> SplitParts(const QByteArray& bytes);

} // namespace trelvio::fuzz
