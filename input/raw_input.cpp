#include "input/raw_input.h"

#include "common/files.h"
#include "input/landstar_csv.h"
#include "input/xpad.h"

namespace trelvio {

namespace {

bool loadLandstar(const QString& path, RawInput& out)
{
    QStringList source;
    if (!ReadTextLines(path, source, &out.error))
        return false;
    QString message;
    if (!ConvertLandstarCsv(source, out.lines, &message)) {
        out.error = QStringLiteral("%1: %2").arg(path, message);
        return false;
    }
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
    job.GenerateTdsRawLines(out.lines);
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
