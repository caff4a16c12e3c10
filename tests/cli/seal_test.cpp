/*
 * Runs the command-line program end to end on a private copy of a sample job and its localization
 * files. SetUp copies the files into a temporary folder and makes them owner-writable.
 * sealedReport makes a report with CheckBoxSeal turned on, and verify checks that report against
 * the raw file with the same setting. Every run points configHome at a cfg folder inside the
 * temporary folder, so all runs in one test share one settings location. The tests cover what the
 * seal line records, the single line and exit code verify gives for each kind of change, usage and
 * unreadable-file errors, and where a sketch drawing goes.
 */
#include "support/cli_runner.h"
#include "support/test_files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

using CliResult = trelvio::testsupport::CliRun;

// Gives an empty array when the file cannot be opened, so a missing output fails the later
// contains or startsWith checks instead of stopping the test.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    return trelvio::testsupport::WriteTestFile(path, bytes);
}

// A job with its localization companions (".sys", ".inf" naming "site.loc") in a folder of its
// own, so the tests may change any of them.
class SealTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every later path lives in this folder, so nothing can work without it.
        ASSERT_TRUE(dir.isValid());
        const QString data = QStringLiteral(TRELVIO_TEST_DATA "/report/");
        // The sample raw file is stored as job.rw5 so that it shares its base name with the
        // job.sys and job.inf companions copied beside it.
        ASSERT_TRUE(QFile::copy(data + "sketch/mixed.rw5", path("job.rw5")));
        for (const char* name : {"job.sys", "job.inf", "site.loc"})
            ASSERT_TRUE(QFile::copy(data + "loc/" + name, path(name)));
        // Copies can keep the source's permissions; granting owner write lets flipOneByte and
        // writeFile change any of them.
        for (const char* name : {"job.rw5", "job.sys", "job.inf", "site.loc"})
            QFile::setPermissions(path(name), QFile::ReadOwner | QFile::WriteOwner);
    }
    // Names containing a slash, such as "out/r.txt", give paths in subfolders of the temporary
    // folder.
    QString path(const QString& name) const { return dir.filePath(name); }
    CliResult cli(const QStringList& args)
    {
        trelvio::testsupport::CliOptions options;
        // Settings come from a folder inside the test's own directory, not from the user's
        // configuration.
        options.configHome = path(QStringLiteral("cfg"));
        return trelvio::testsupport::RunCli(args, options);
    }
    // The sealed report of job.rw5 as OUT.
    void sealedReport(const QString& out, bool html)
    {
        // The seal option is switched on through --set rather than a settings file.
        QStringList args{QStringLiteral("report"), path("job.rw5"), QStringLiteral("--set"), QStringLiteral("CheckBoxSeal=1"),
                         QStringLiteral("-o"), path(out)};
        if (html)
            args << QStringLiteral("--html");
        const CliResult r = cli(args);
        // A fatal assertion inside a helper only returns from the helper, so the calling test goes
        // on and reports any later failures too.
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
    }
    CliResult verify(const QString& report, QStringList extra = {})
    {
        // The same --set as in sealedReport keeps the sealed settings equal; any extra arguments
        // are appended after it.
        return cli(QStringList{QStringLiteral("verify"), path(report), path("job.rw5"), QStringLiteral("--set"),
                               QStringLiteral("CheckBoxSeal=1")}
                   + extra);
    }
    void flipOneByte(const QString& name, const QByteArray& from, const QByteArray& to)
    {
        QByteArray bytes = readFile(path(name));
        // Only the first occurrence is replaced. Each caller passes from and to of equal length,
        // so the rest of the file keeps its offsets.
        const qsizetype at = bytes.indexOf(from);
        ASSERT_GE(at, 0) << from.toStdString();
        bytes.replace(at, from.size(), to);
        ASSERT_TRUE(writeFile(path(name), bytes));
    }
    // The folder and everything in it are removed when the fixture is destroyed.
    QTemporaryDir dir;
};

// The seal names the raw file and every companion the generation read, in both styles.
TEST_F(SealTest, SealLineHoldsEveryFileRead)
{
    sealedReport(QStringLiteral("r.txt"), false);
    const QString text = QString::fromUtf8(readFile(path("r.txt")));
    // SkipEmptyParts drops the empty piece after the final newline, so last() is the seal line and
    // not an empty string.
    const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    const QString seal = lines.last();
    EXPECT_TRUE(seal.startsWith(QString::fromUtf8("Pieczęć Trelvio: trelvio-seal/1 version="))) << seal.toStdString();
    // Each token starts with a blank, so it must begin a field of its own and cannot match the
    // tail of another field.
    for (const char* token : {" raw:job.rw5=", " sys:job.sys=", " inf:job.inf=", " loc:site.loc=", " settings=", " report="})
        EXPECT_TRUE(seal.contains(QLatin1String(token))) << token << " in " << seal.toStdString();
    // sha256sum of the raw file, computed outside the program.
    QProcess sum;
    // The hash check runs only where the sha256sum tool starts and succeeds; the first 64
    // characters of its output are the hex digest that must follow raw:job.rw5= in the seal.
    sum.start(QStringLiteral("sha256sum"), {path("job.rw5")});
    if (sum.waitForFinished(10000) && sum.exitCode() == 0) {
        EXPECT_TRUE(seal.contains(QStringLiteral("raw:job.rw5=") + QString::fromLatin1(sum.readAllStandardOutput().left(64))));
    }

    sealedReport(QStringLiteral("r.html"), true);
    const QByteArray html = readFile(path("r.html"));
    // On failure the last 400 bytes are printed, to show the end of the page.
    EXPECT_TRUE(html.contains("<p class=\"trelvio-seal\"><small>")) << html.right(400).toStdString();

    // Without the option there is no seal.
    ASSERT_EQ(cli({QStringLiteral("report"), path("job.rw5"), QStringLiteral("-o"), path("plain.txt")}).code, 0);
    EXPECT_FALSE(readFile(path("plain.txt")).contains("trelvio-seal"));
}

// What verify says, for an untouched report and after one change to each thing sealed.
TEST_F(SealTest, VerifyNamesWhatDiffers)
{
    // Both formats run in turn in the same folder. Each step restores what it changed before the
    // next step, so exactly one sealed item differs at each verify.
    for (const bool html : {false, true}) {
        SCOPED_TRACE(html ? "html" : "text");
        const QString report = html ? QStringLiteral("v.html") : QStringLiteral("v.txt");
        sealedReport(report, html);
        const CliResult same = verify(report);
        EXPECT_EQ(same.code, 0) << same.err.toStdString();
        // An untouched report gives exit code 0 and exactly one line.
        EXPECT_EQ(same.out, QStringLiteral("matches\n"));

        const QByteArray rawBefore = readFile(path("job.rw5"));
        // The edit keeps the raw file's length. Only the raw file differs, so verify names it
        // alone and exit code 1 marks the mismatch.
        flipOneByte(QStringLiteral("job.rw5"), "SD50.000000", "SD50.000001");
        CliResult r = verify(report);
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.out, QStringLiteral("raw file job.rw5 differs\n"));
        // Writing the saved bytes back makes the next checks see only their own change.
        ASSERT_TRUE(writeFile(path("job.rw5"), rawBefore));

        const QByteArray sysBefore = readFile(path("job.sys"));
        flipOneByte(QStringLiteral("job.sys"), "P4", "P5");
        r = verify(report);
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.out, QStringLiteral("job.sys differs\n"));
        ASSERT_TRUE(writeFile(path("job.sys"), sysBefore));

        // The localization file is moved away from the name the companions give for it; only the
        // message is checked, not the exit code.
        ASSERT_TRUE(QFile::rename(path("site.loc"), path("moved.loc")));
        r = verify(report);
        EXPECT_EQ(r.out, QStringLiteral("site.loc is missing\n"));
        // The localization file may be given where it now is, as to the report command.
        r = verify(report, {QStringLiteral("--loc"), path("moved.loc")});
        EXPECT_EQ(r.out, QStringLiteral("matches\n"));
        ASSERT_TRUE(QFile::rename(path("moved.loc"), path("site.loc")));

        // The second --set comes after CheckBoxSeal=1 and changes a value the report was not made
        // with, so only the settings differ.
        r = verify(report, {QStringLiteral("--set"), QStringLiteral("SpinEditPrecXY=2")});
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.out, QStringLiteral("settings differ\n"));

        // The report itself is edited last and left changed. The next pass makes a new report
        // under another name, so this edit does not carry over.
        flipOneByte(report, "1056.975", "1056.976");
        r = verify(report);
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.out, QStringLiteral("report text differs\n"));
    }
}

TEST_F(SealTest, VerifyUsageAndUnreadableFiles)
{
    sealedReport(QStringLiteral("u.txt"), false);
    // Verify without the raw file argument is a usage error, exit code 2.
    EXPECT_EQ(cli({QStringLiteral("verify"), path("u.txt")}).code, 2);
    // Verify does not take -o, so this is also a usage error, exit code 2.
    EXPECT_EQ(cli({QStringLiteral("verify"), path("u.txt"), path("job.rw5"), QStringLiteral("-o"), path("x")}).code, 2);
    CliResult r = cli({QStringLiteral("verify"), path("none.txt"), path("job.rw5")});
    // An unreadable report or raw file gives exit code 3 and an error naming that path.
    EXPECT_EQ(r.code, 3);
    EXPECT_TRUE(r.err.contains(path("none.txt"))) << r.err.toStdString();
    r = cli({QStringLiteral("verify"), path("u.txt"), path("none.rw5")});
    EXPECT_EQ(r.code, 3);
    EXPECT_TRUE(r.err.contains(path("none.rw5"))) << r.err.toStdString();

    ASSERT_EQ(cli({QStringLiteral("report"), path("job.rw5"), QStringLiteral("-o"), path("plain.txt")}).code, 0);
    // A report made without the seal option is a mismatch (exit code 1), not an error.
    r = cli({QStringLiteral("verify"), path("plain.txt"), path("job.rw5")});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.out.contains(QStringLiteral("holds no seal"))) << r.out.toStdString();
}

// A "$SKETCH" text report writes its drawing beside the output file, or beside the raw file
// when the report goes to stdout; an HTML report holds it inline.
TEST_F(SealTest, SketchFileBesideTheReport)
{
    // The template asks for the sketch before the report text, so the first output line names the
    // drawing file.
    ASSERT_TRUE(writeFile(path("t.txt"), "$SKETCH\n$REPORT\n"));
    // A separate output folder shows whether the drawing follows the output file or the raw file.
    QDir().mkpath(path("out"));
    CliResult r = cli({QStringLiteral("report"), path("job.rw5"), QStringLiteral("--template"), path("t.txt"), QStringLiteral("-o"),
                 path("out/r.txt")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // The drawing takes the output file's base name, r, and is written beside it.
    EXPECT_TRUE(readFile(path("out/r.txt")).startsWith("Szkic sytuacyjny: r.svg\n"));
    EXPECT_TRUE(readFile(path("out/r.svg")).contains("<title>job</title>"));

    // Without -o the report goes to stdout, so the drawing is named after the raw file (job.svg)
    // and written beside it.
    r = cli({QStringLiteral("report"), path("job.rw5"), QStringLiteral("--template"), path("t.txt")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("Szkic sytuacyjny: job.svg\n")));
    EXPECT_TRUE(QFile::exists(path("job.svg")));

    r = cli({QStringLiteral("report"), path("job.rw5"), QStringLiteral("--template"), path("t.txt"), QStringLiteral("--html"),
             QStringLiteral("-o"), path("out/h.html")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // The HTML report holds the drawing inline, and no h.svg file is written next to it.
    EXPECT_TRUE(readFile(path("out/h.html")).contains("<svg xmlns="));
    EXPECT_FALSE(QFile::exists(path("out/h.svg")));
}

} // namespace
