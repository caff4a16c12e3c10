#pragma once
// The point-file library (libtervlink.so), found at run time and loaded for each use. The
// program runs without it: callers then take their "not available" path.

#include <QString>

#include <functional>

namespace trelvio {

// Path of the library: the Tervia settings value "path" when the library is there, else the
// program folder; empty when neither holds it.
QString FindPointLibrary();

// File-dialog filter of the formats the library reads ("description|pattern|..."); empty when
// the library is missing or lists nothing.
QString GetPointFormatFilter();

// True when the library lists at least one format; otherwise warns the user and gives false.
bool CheckPointLibrary();

using PointFileCallback = std::function<void(const QString& nr, const QString& code, double x,
                                             double y, double h)>;

// Reads a point file through the library, calling onPoint once per point in file order.
// False (and nothing read) when the file or the library is missing.
bool ReadPointFile(const QString& path, const PointFileCallback& onPoint);

// Tests: look for the library in this folder instead of the program folder; empty restores it.
void SetPointLibraryFolderOverride(const QString& folder);

} // namespace trelvio
