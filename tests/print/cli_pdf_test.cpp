/*
 * Runs the command-line program as a child process to check the report command's PDF output. cli
 * gives each run its own config folder and an environment with no display. The first test compares
 * the PDF's text lines with the plain text report. The second checks exit codes for usage errors
 * (2) and output errors (3). The third runs a copy of the program placed away from its PDF module.
 */
#include "print_fixture.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace printtest;

namespace {

ProcessRun cli(const QStringList& args, const QTemporaryDir& home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A config folder per temporary home, so user settings neither shape the output nor pass
    // between runs.
    env.insert("XDG_CONFIG_HOME", home.filePath("config"));
    // The command must not need a display.
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    // Removes any forced platform as well, so the run cannot depend on one.
    env.remove("QT_QPA_PLATFORM");
    return RunProcess(QStringLiteral(TRELVIO_CLI_PATH), args, env);
}

const QString kRaw = QStringLiteral(TRELVIO_TEST_DATA "/report/gnss/survce_points.rw5");

} // namespace

TEST(CliPdf, ReportPdfHoldsTheWholeTextReportWithPolishLetters)
{
    QTemporaryDir home;
    const QString pdf = home.filePath("report.pdf");
    // The text report gives the expected lines for the PDF comparison.
    const ProcessRun text = cli({QStringLiteral("report"), kRaw}, home);
    ASSERT_EQ(text.code, 0) << text.err.toStdString();
    const ProcessRun run = cli({QStringLiteral("report"), kRaw, QStringLiteral("--pdf"), QStringLiteral("-o"), pdf}, home);
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    // With -o set, nothing goes to standard output.
    EXPECT_TRUE(run.out.isEmpty());

    EXPECT_EQ(PdfPageCount(pdf), 1);
    QStringList expected;
    // Lines are compared after simplified(), with blank ones dropped, so only spacing differences
    // are ignored.
    for (const QString& line : text.out.split(QLatin1Char('\n')))
        if (!line.simplified().isEmpty())
            expected << line.simplified();
    EXPECT_EQ(PdfTextLines(pdf), expected);
    const QString all = PdfTextLines(pdf).join(QLatin1Char('\n'));
    for (const char* header : {"Wysokość anteny", "Pomiary GNSS", "Stacja bazowa GNSS"})
        EXPECT_TRUE(all.contains(QString::fromUtf8(header))) << header;
    // The font travels with the file, so the letters print the same anywhere.
    EXPECT_TRUE(printtest::Run(QStringLiteral("pdffonts"), {pdf}).contains(QStringLiteral("DejaVuSansMono")));
}

TEST(CliPdf, UsageAndOutputErrors)
{
    QTemporaryDir home;
    struct Case {
        QStringList args;
        // 2 marks usage errors and 3 marks output errors.
        int code;
    } cases[] = {
        {{"report", kRaw, "--pdf"}, 2},                                        // no -o
        {{"report", kRaw, "--pdf", "--html", "-o", home.filePath("a.pdf")}, 2}, // the printout is text
        {{"report", kRaw, "--pdf", "-o", home.filePath("no/dir/a.pdf")}, 3},
        {{"qc", kRaw, "--pdf"}, 2},                                            // only report prints
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const ProcessRun run = cli(c.args, home);
        EXPECT_EQ(run.code, c.code);
        // Every error starts with the program's name prefix.
        EXPECT_TRUE(run.err.contains(QStringLiteral("trelvio-cli:")));
    }
}

// The PDF writer is a module beside the program; a program copied away from it says so and
// writes nothing, while its other reports still work.
TEST(CliPdf, MissingPdfModuleIsReportedAndNothingWritten)
{
    QTemporaryDir home;
    // A lone copy of the program, with nothing beside it.
    const QString program = home.filePath("trelvio-cli");
    ASSERT_TRUE(QFile::copy(QStringLiteral(TRELVIO_CLI_PATH), program));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", home.filePath("config"));
    const QString pdf = home.filePath("report.pdf");
    const ProcessRun run = RunProcess(program, {QStringLiteral("report"), kRaw, QStringLiteral("--pdf"), QStringLiteral("-o"), pdf}, env);
    EXPECT_EQ(run.code, 3);
    // The message names both the target file and the module that could not be found.
    EXPECT_TRUE(run.err.contains(QStringLiteral("cannot write %1: the PDF writer libtrelvio_pdf.so is not installed").arg(pdf)))
        << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(pdf));
    // The plain text report still exits 0 without the module.
    EXPECT_EQ(RunProcess(program, {QStringLiteral("report"), kRaw}, env).code, 0);
}
