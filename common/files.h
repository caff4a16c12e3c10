#pragma once
// File names, text file reading and writing with the encodings field files use, temporary files.

#include "common/raw_lines.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace trelvio {

// File name without folder and extension ("C:/a/report.txt" -> "report").
QString FileNameNoExt(const QString& path);
// Folder (with its trailing separator) and file name without extension.
QString PathNoExt(const QString& path);
// Upper-cased extension with its dot (".RAW"), or empty.
QString UpperExtension(const QString& path);

// Decodes text input: a BOM decides; else valid UTF-8 is UTF-8; else windows-1250.
QString DecodeText(const QByteArray& bytes);
// Reads a text file into lines (CR LF, LF or CR ends a line). Returns false when the file
// cannot be opened; error receives a one-line message naming the file.
bool ReadTextLines(const QString& path, QStringList& lines, QString* error = nullptr);
bool ReadTextLines(const QString& path, RawLines& lines, QString* error = nullptr);
// Raw lines as UTF-8 with "\n" after every line; never a half-written file.
bool WriteRawLines(const QString& path, const RawLines& lines, QString* error = nullptr);

// Windows1250 is the HTML page's encoding: a character the code page lacks is written as a
// numeric character reference ("&#248;").
enum class TextEncoding { Utf8, Windows1250 };
// Writes lines, each followed by the line end; replaces the file. False with a message on error.
bool WriteTextLines(const QString& path, const QStringList& lines, TextEncoding encoding,
                    const QString& lineEnd = QStringLiteral("\n"), QString* error = nullptr);
// The same for count lines given as their UTF-8 bytes (line(i), valid until the next call):
// lines held as UTF-8 go out without a UTF-16 copy.
bool WriteUtf8Lines(const QString& path, qsizetype count, const std::function<QByteArrayView(qsizetype)>& line,
                    TextEncoding encoding, const QString& lineEnd = QStringLiteral("\n"), QString* error = nullptr);
QByteArray EncodeText(const QString& text, TextEncoding encoding);

// Splits the text into lines and writes them (UTF-8, LF), replacing the file.
bool SaveTextToFile(const QString& fileName, const QString& text);

// Private per-user temporary folder ending in "/": $XDG_RUNTIME_DIR/trelvio or
// /tmp/trelvio-<uid>, created 0700; empty when it cannot be made safe.
QString GetTempFolder();
// GetTempFolder + local date-time digits + a random number 0..9998; no extension.
QString MakeTempFileName();

// Creation, last-access and last-write times as local date-times (day counts since 1899-12-30).
bool GetFileTimes(const QString& path, double& created, double& lastAccess, double& lastWrite);

// Folder of the running program, without trailing separator.
QString ProgramFolder();

} // namespace trelvio
