/*
 * Answers the engine's prompts for the command line: each message or question goes to the error
 * stream as one trimmed line, and every question is answered no.
 */
#include "cli/cli_prompts.h"

namespace trelvio {

namespace {
QString oneLine(QString text)
{
    // CR LF is replaced first, so it becomes one space and not two.
    text.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text.replace(QLatin1Char('\r'), QLatin1Char(' ')).trimmed();
}
} // namespace

void CliPrompts::showMessage(const QString& text)
{
    err_ << "trelvio-cli: " << oneLine(text) << Qt::endl;
}

bool CliPrompts::askYesNo(const QString& text)
{
    err_ << "trelvio-cli: " << oneLine(text) << " [answered: no]" << Qt::endl;
    return false;
}

QString CliPrompts::askOpenFile(const QString&, const QString&, const QString&)
{
    return locFile;
}

} // namespace trelvio
