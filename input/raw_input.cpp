#include "input/raw_input.h"

#include "common/files.h"
#include "input/converted_lines.h"
#include "input/landstar_csv.h"
#include "input/xpad.h"

namespace trelvio {

namespace {

// The file's lines that no converted line names.
std::vector<int> unconverted(const std::vector<int>& sourceLines, qsizetype fileLineCount)
{
    std::vector<bool> used(static_cast<size_t>(fileLineCount) + 1, false);
    for (int n : sourceLines)
        if (n > 0 && n <= fileLineCount)
            used[static_cast<size_t>(n)] = true;
    std::vector<int> out;
    for (int n = 1; n <= fileLineCount; ++n)
        if (!used[static_cast<size_t>(n)])
            out.push_back(n);
    return out;
}

bool loadLandstar(const QString& path, RawInput& out)
{
    RawLines source;
    if (!ReadTextLines(path, source, &out.error))
        return false;
    // The coordinate-system line is known only at the end and goes first: room for it.
    constexpr qsizetype kSystemLineRoom = 256;
    out.lines.reserveFront(kSystemLineRoom);
    ConvertedRawLines converted(out.lines, &out.sourceLines);
    QString systemLine, message;
    const bool ok = ConvertLandstarCsv(source, converted, systemLine, &message);
    const qsizetype sourceCount = source.size();
    source.clear();   // gone before the lines are moved for the first one
    // The coordinate-system line comes first, from the header row.
    if (!systemLine.isEmpty()) {
        out.lines.prepend(systemLine);
        out.sourceLines.insert(out.sourceLines.begin(), 1);
    }
    if (!ok) {
        out.error = QStringLiteral("%1: %2").arg(path, message);
        return false;
    }
    out.unconvertedLines = unconverted(out.sourceLines, sourceCount);
    return true;
}

// Converts an X-PAD job held in lines. False (with a message) leaves out.lines untouched.
bool convertXpad(const QString& path, const RawLines& lines, RawInput& out)
{
    TMeasData job;
    QString message;
    if (!job.ReadLinesXpad(lines, path, &message)) {
        out.warning = message + QStringLiteral("; read as plain raw lines");
        return false;
    }
    ConvertedRawLines converted(out.lines, &out.sourceLines);
    job.GenerateTdsRawLines(converted);
    out.unconvertedLines = unconverted(out.sourceLines, lines.size());
    out.xpadInput = true;
    return true;
}

} // namespace

bool LoadRawInput(const QString& path, RawInput& out)
{
    out = RawInput{};
    const QString ext = UpperExtension(path);
    if (ext == QLatin1String(".CSV")) {
        out.csvInput = true;
        return loadLandstar(path, out);
    }
    RawLines lines;
    if (!ReadTextLines(path, lines, &out.error))
        return false;
    if (ext == QLatin1String(".RAW") && !lines.isEmpty() && lines.startsWith(0, "JOB,") && convertXpad(path, lines, out))
        return true;
    out.lines = std::move(lines);
    return true;
}

} // namespace trelvio
