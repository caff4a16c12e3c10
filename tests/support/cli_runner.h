#pragma once
// Runs the built trelvio-cli the way a user's shell would, for the end-to-end tests of every
// test program.

#include <QByteArray>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace trelvio::testsupport {

struct CliRun {
    int code = -1;          // exit code; -1 when the program crashed or did not finish
    bool crashed = false;   // killed by a signal or stopped at the time limit
    QString out;            // standard output and error read as UTF-8
    QString err;
    QByteArray outBytes;    // as written (HTML goes out in windows-1250)
    QByteArray errBytes;

    // Output lines without the empty one after the last line end.
    QStringList outLines() const
    {
        QStringList lines = out.split(QLatin1Char('\n'));
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }
};

struct CliOptions {
    QString configHome;               // XDG_CONFIG_HOME, so no real settings file is touched
    QByteArray input;                 // standard input
    QMap<QString, QString> env;       // further variables (TZ ...)
    int timeoutMs = 120000;
};

inline CliRun RunCli(const QStringList& args, const CliOptions& options = {})
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!options.configHome.isEmpty())
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), options.configHome);
    for (auto it = options.env.cbegin(); it != options.env.cend(); ++it)
        env.insert(it.key(), it.value());
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(TRELVIO_CLI_PATH), args);
    CliRun r;
    if (!p.waitForStarted(options.timeoutMs))
        return r;
    if (!options.input.isEmpty())
        p.write(options.input);
    p.closeWriteChannel();
    const bool finished = p.waitForFinished(options.timeoutMs);
    if (!finished) {
        p.kill();
        p.waitForFinished();
    }
    r.crashed = !finished || p.exitStatus() != QProcess::NormalExit;
    r.code = r.crashed ? -1 : p.exitCode();
    r.outBytes = p.readAllStandardOutput();
    r.errBytes = p.readAllStandardError();
    r.out = QString::fromUtf8(r.outBytes);
    r.err = QString::fromUtf8(r.errBytes);
    return r;
}

} // namespace trelvio::testsupport
