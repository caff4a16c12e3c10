#include "cli/convert.h"

#include "common/files.h"
#include "input/converted_lines.h"
#include "input/landstar_csv.h"
#include "input/xpad.h"

#include <QSaveFile>

namespace trelvio {

namespace {

constexpr int kDone = 0;
constexpr int kUsage = 2;
constexpr int kFileError = 3;

int usage(QTextStream& err, const QString& problem)
{
    if (!problem.isEmpty())
        err << "convert: " << problem << '\n';
    err << "usage: trelvio-cli convert RAW [-o OUT]\n"
           "  prints the RW5 lines the report engine reads (Landstar CSV and X-PAD jobs converted)\n";
    err.flush();
    return kUsage;
}

// The RW5 text of an input file, UTF-8 with "\n" after every line, in parts written one after
// the other. The input is chosen as the report loads it: ".CSV" is a Landstar job, ".RAW"
// beginning "JOB," an X-PAD job (plain lines when it cannot be read as one), anything else is
// copied. Converting straight into bytes keeps a big job from being held as a list of lines.
struct Rw5Text {
    QByteArrayList parts;
    QString warning;
    QString error;
};

// The source is let go once read: the job's points hold all the output needs.
bool convertXpad(const QString& path, QStringList& source, Rw5Text& out)
{
    TMeasData job;
    QString message;
    if (!job.ReadLinesXpad(source, path, &message)) {
        out.warning = message + QStringLiteral("; read as plain raw lines");
        return false;
    }
    source = QStringList();
    ConvertedUtf8 text;
    job.GenerateTdsRawLines(text);
    out.parts.append(text.bytes);
    return true;
}

bool loadRw5Text(const QString& path, Rw5Text& out)
{
    QStringList source;
    if (!ReadTextLines(path, source, &out.error))
        return false;
    const QString ext = UpperExtension(path);
    if (ext == QLatin1String(".CSV")) {
        ConvertedUtf8 text;
        QString systemLine, message;
        if (!ConvertLandstarCsv(source, text, systemLine, &message)) {
            out.error = QStringLiteral("%1: %2").arg(path, message);
            return false;
        }
        if (!systemLine.isEmpty())
            out.parts.append(systemLine.toUtf8() + '\n');
        out.parts.append(text.bytes);
        return true;
    }
    if (ext == QLatin1String(".RAW") && !source.isEmpty() && source.first().startsWith(QLatin1String("JOB,"))
        && convertXpad(path, source, out))
        return true;
    ConvertedUtf8 text;
    for (const QString& line : std::as_const(source))
        text.add(line, 0);
    out.parts.append(text.bytes);
    return true;
}

bool writeFile(const QString& path, const QByteArrayList& parts, QString& error)
{
    QSaveFile file(path);
    bool ok = file.open(QIODevice::WriteOnly);
    for (const QByteArray& part : parts)
        ok = ok && file.write(part) == part.size();
    if (!ok || !file.commit()) {
        error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace

int RunConvert(const QStringList& args, QTextStream& out, QTextStream& err)
{
    QString input, output;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (a == QLatin1String("-h") || a == QLatin1String("--help"))
            return usage(err, {});
        if (a == QLatin1String("-o")) {
            if (++i >= args.size())
                return usage(err, QStringLiteral("-o needs a file name"));
            output = args.at(i);
        } else if (a.startsWith(QLatin1Char('-')) && a.size() > 1) {
            return usage(err, QStringLiteral("unknown option %1").arg(a));
        } else if (input.isEmpty()) {
            input = a;
        } else {
            return usage(err, QStringLiteral("one input file only"));
        }
    }
    if (input.isEmpty())
        return usage(err, QStringLiteral("no input file"));

    Rw5Text text;
    const bool ok = loadRw5Text(input, text);
    if (!text.warning.isEmpty())
        err << "warning: " << text.warning << '\n';
    if (!ok) {
        err << text.error << '\n';
        err.flush();
        return kFileError;
    }
    if (!output.isEmpty()) {
        QString message;
        if (!writeFile(output, text.parts, message)) {
            err << message << '\n';
            err.flush();
            return kFileError;
        }
    } else {
        for (const QByteArray& part : std::as_const(text.parts))
            out << QString::fromUtf8(part);
        out.flush();
    }
    err.flush();
    return kDone;
}

} // namespace trelvio
