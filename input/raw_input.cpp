#include "input/raw_input.h"

#include "common/files.h"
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
    QStringList source;
    if (!ReadTextLines(path, source, &out.error))
        return false;
    QString message;
    if (!ConvertLandstarCsv(source, out.lines, &message, nullptr, &out.sourceLines)) {
        out.error = QStringLiteral("%1: %2").arg(path, message);
        return false;
    }
    out.unconvertedLines = unconverted(out.sourceLines, source.size());
    return true;
}

// Converts an X-PAD job held in lines. False (with a message) leaves out.lines untouched.
bool convertXpad(const QString& path, const QStringList& lines, RawInput& out)
{
    TMeasData job;
    QString message;
    if (!job.ReadLinesXpad(lines, path, &message)) {
        out.warning = message + QStringLiteral("; read as plain raw lines");
        return false;
    }
    job.GenerateTdsRawLines(out.lines, &out.sourceLines);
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
    QStringList lines;
    if (!ReadTextLines(path, lines, &out.error))
        return false;
    if (ext == QLatin1String(".RAW") && !lines.isEmpty() && lines.first().startsWith(QLatin1String("JOB,"))
        && convertXpad(path, lines, out))
        return true;
    out.lines = std::move(lines);
    return true;
}

} // namespace trelvio
