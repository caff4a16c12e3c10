#pragma once
// Loading an opened file as the RW5 record lines the report engine reads: Landstar CSV files
// and X-PAD jobs are converted, every other file is read as it stands.

#include "common/raw_lines.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace trelvio {

struct RawInput {
    RawLines lines;        // the RW5 lines
    bool csvInput = false; // the file was a converted Landstar CSV
    bool xpadInput = false; // the file was a converted X-PAD job
    QString error;         // why loading failed, naming the file
    QString warning;       // a conversion given up in favour of plain lines, naming the file
    // For a converted file: the file's line number (from 1) each line came from, and the
    // file's lines that gave none. Empty when the lines are the file's own.
    std::vector<int> sourceLines;
    std::vector<int> unconvertedLines;
};

// ".CSV" (any case) goes through the Landstar conversion; ".RAW" (any case) whose first line
// begins "JOB," through the X-PAD conversion, falling back to plain lines on any error there;
// everything else is read as lines. False when the file cannot be read or the CSV conversion
// fails; out.lines then holds what was produced before the failure.
bool LoadRawInput(const QString& path, RawInput& out);

} // namespace trelvio
