#pragma once
// Fixture files the tests write for themselves.

#include <QByteArray>
#include <QFile>
#include <QString>

namespace trelvio::testsupport {

// Writes bytes to path, replacing what was there; false when the file cannot be written whole.
inline bool WriteTestFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

} // namespace trelvio::testsupport
