/*
 * Runs trelvio-cli as a separate process on a one-record raw file in a temporary folder, with its
 * settings kept in a "cfg" folder there. The cases cover several areas: the settings written on a
 * first run, HTML output bytes and their character references, and outputs refused because they
 * would overwrite the raw file or a same-named companion. They also cover template and setting
 * overrides and one-line errors. Exit code 2 means bad arguments or a refused output; 3 means a
 * file that cannot be read or written.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include "support/cli_runner.h"
#include "support/test_files.h"

#include <QTemporaryDir>

#include <unistd.h>

namespace {

using trelvio::testsupport::CliRun;

// Runs trelvio-cli with its own settings folder.
CliRun cli(const QStringList& args, const QString& configHome)
{
    // Only the settings folder is set, so the run sees the test process's environment otherwise.
    trelvio::testsupport::CliOptions options;
    options.configHome = configHome;
    return trelvio::testsupport::RunCli(args, options);
}

// ASSERT_TRUE here returns only from this helper; the calling test keeps running after a failed
// write.
void writeFile(const QString& path, const QByteArray& bytes)
{
    ASSERT_TRUE(trelvio::testsupport::WriteTestFile(path, bytes)) << path.toStdString();
}

// A marker replaces the bytes of a missing or unreadable file, so an expected content never
// matches by accident against an empty read.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}

class CliReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every test starts from this JB line; tests needing more records rewrite the file before
        // running.
        raw = dir.filePath("job1.rw5");
        writeFile(raw, "JB,NMJOB1,DT06-15-2025,TM09:12:00\n");
    }
    // The raw file's report written as HTML, as bytes.
    QByteArray htmlReport()
    {
        // The output path is reused, so each call overwrites the previous HTML.
        const QString out = dir.filePath("job1.html");
        const CliRun r = cli({"report", raw, "--html", "-o", out}, dir.filePath("cfg"));
        EXPECT_EQ(r.code, 0) << r.errBytes.toStdString();
        return readFile(out);
    }
    QTemporaryDir dir;
    QString raw;
};

} // namespace

TEST_F(CliReportTest, FirstRunWritesTemplatesAndReportsWithTheFirst)
{
    // The cfg folder does not exist yet, so this run creates trelvio.ini under cfg/Mirvane and
    // takes its report layout from the first template slot.
    const CliRun r = cli({"report", raw}, dir.filePath("cfg"));
    ASSERT_EQ(r.code, 0) << r.errBytes.toStdString();
    EXPECT_TRUE(r.outBytes.startsWith("Data: "));
    EXPECT_TRUE(r.outBytes.contains("RAPORT Z POMIARÓW GNSS\n======================\n"));
    QFile ini(dir.filePath("cfg/Mirvane/trelvio.ini"));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray settings = ini.readAll();
    // Slots 1 and 3 are checked by the start of their saved text.
    EXPECT_TRUE(settings.contains("1=Data: $DATAR#13#10Firma:"));
    EXPECT_TRUE(settings.contains("3=Data: $DATAR#13#10Firma:#13#10#13#10#13#10#13#10DZIENNIK OBSERWACYJNY"));
}

TEST_F(CliReportTest, HtmlIsWindows1250WithItsHead)
{
    const QByteArray bytes = htmlReport();
    EXPECT_TRUE(bytes.startsWith("<html>\r\n<head>\r\n<title>Raport</title>\r\n"));
    // "Ó" of "POMIARÓW" is 0xD3 in windows-1250, and the underline became markup.
    EXPECT_TRUE(bytes.contains("<strong><u>RAPORT Z POMIAR\xD3W GNSS<br/></u></strong>"));
}

TEST_F(CliReportTest, HtmlWritesCharactersOutsideThePageAsReferences)
{
    // A Norwegian point name and a code with "æ", written in UTF-8 by the controller.
    writeFile(raw, "JB,NMS\xC3\xB8ndre,DT06-15-2025,TM09:12:00\n"
                   "BP,PNBASE1,LA52.1400000,LN20.5000000,EL100.000,N 5790000.000,E 7456000.000\n"
                   "EP,TM10:01:00,LA52.1500000,LN20.5100000,HT150.000,RH0.012,RV0.020,GM4\n"
                   "GQ,PD1.8,SV12,NE5\n"
                   "GS,PNS\xC3\xB8r1,N 5790123.456,E 7456789.012,EL105.330,--gj\xC3\xA6rde\n");
    const QByteArray bytes = htmlReport();
    // No character fell back to the 0x1A substitute byte. Letters outside windows-1250 appear as
    // decimal references, while "Ó", which the code page has, stays one byte.
    EXPECT_FALSE(bytes.contains('\x1A'));
    EXPECT_TRUE(bytes.contains("S&#248;ndre")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains(">S&#248;r1")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("gj&#230;rde")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("POMIAR\xD3W"));
}

TEST_F(CliReportTest, OutputNamingTheFieldRecordIsRefused)
{
    const QByteArray record = "JB,NMJOB1,DT06-15-2025,TM09:12:00\n";
    QDir(dir.path()).mkdir("sub");
    writeFile(dir.filePath("job1.sys"), "sys");
    writeFile(dir.filePath("elsewhere.dat"), "kept");
    // The companion job1.loc is a symlink, so writing to its target elsewhere.dat must be refused
    // and named as job1.loc.
    ASSERT_TRUE(QFile::link(dir.filePath("elsewhere.dat"), dir.filePath("job1.loc")));   // a linked companion
    ASSERT_TRUE(QFile::link(raw, dir.filePath("link.txt")));
    ASSERT_TRUE(QFile::link(dir.filePath("job1.crd"), dir.filePath("dangling.txt")));    // no .crd yet
    ASSERT_EQ(::link(QFile::encodeName(raw).constData(), QFile::encodeName(dir.filePath("hard.txt")).constData()), 0);
    // Refusals name the file in conflict. A symlink to the raw file and a hard link are named as
    // given, while dangling.txt is named by the companion it points to. Extensions match in any
    // letter case. Only the raw file's own base name is guarded, so job1.crd.txt and job2.crd
    // pass.
    struct Case {
        QStringList args;
        const char* names;   // "" when the output is allowed
    };
    const Case cases[] = {
        {{"report", raw, "-o", raw}, "job1.rw5"},
        {{"report", raw, "-o", dir.path() + "/./job1.rw5"}, "job1.rw5"},
        {{"report", raw, "-o", dir.path() + "/sub/../job1.rw5"}, "job1.rw5"},
        {{"report", raw, "-o", dir.filePath("link.txt")}, "link.txt"},
        {{"report", raw, "-o", dir.filePath("hard.txt")}, "hard.txt"},
        {{"report", raw, "--html", "-o", dir.filePath("job1.crd")}, "job1.crd"},
        {{"report", raw, "-o", dir.filePath("job1.CRD")}, "job1.CRD"},
        {{"report", raw, "-o", dir.filePath("job1.Sys")}, "job1.Sys"},
        {{"report", raw, "-o", dir.filePath("job1.inf")}, "job1.inf"},
        {{"report", raw, "-o", dir.filePath("dangling.txt")}, "job1.crd"},
        {{"report", raw, "-o", dir.filePath("elsewhere.dat")}, "job1.loc"},
        {{"export", "points", raw, "-o", dir.filePath("job1.sys")}, "job1.sys"},
        {{"qc", raw, "-o", raw}, "job1.rw5"},
        {{"report", raw, "-o", dir.filePath("job1.txt")}, ""},
        {{"report", raw, "-o", dir.filePath("job1.crd.txt")}, ""},
        {{"report", raw, "-o", dir.filePath("job2.crd")}, ""},
    };
    // Each refused case gives code 2 and exactly one stderr line. After every case, allowed or
    // not, the raw file still holds its single record.
    for (const Case& c : cases) {
        const CliRun r = cli(c.args, dir.filePath("cfg"));
        const std::string what = c.args.join(' ').toStdString();
        if (*c.names) {
            EXPECT_EQ(r.code, 2) << what;
            EXPECT_TRUE(r.errBytes.contains(c.names)) << what << ": " << r.errBytes.toStdString();
            EXPECT_EQ(r.errBytes.count('\n'), 1) << r.errBytes.toStdString();
        } else {
            EXPECT_EQ(r.code, 0) << what << ": " << r.errBytes.toStdString();
        }
        EXPECT_EQ(readFile(raw), record) << what;
    }
    // No write went through a link: the companion and the link target keep their bytes, and the
    // dangling link's target was never created.
    EXPECT_EQ(readFile(dir.filePath("job1.sys")), "sys");
    EXPECT_EQ(readFile(dir.filePath("elsewhere.dat")), "kept");
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("job1.crd")));
}

TEST_F(CliReportTest, TemplateFileAndSetOverrideOptions)
{
    const QString tpl = dir.filePath("t.txt");
    writeFile(tpl, "Naglowek $PRZYR_PKT_KONTR\n$RAPORT\n");
    // The --set value replaces $PRZYR_PKT_KONTR in the template's first line, giving "Naglowek k".
    const CliRun r = cli({"report", raw, "--template", tpl, "--set", "EditCtrlPtSuffix=k"}, dir.filePath("cfg"));
    ASSERT_EQ(r.code, 0) << r.errBytes.toStdString();
    EXPECT_TRUE(r.outBytes.startsWith("Naglowek k\n"));
}

TEST_F(CliReportTest, BadArgumentsAndUnreadableFilesGiveOneLineAndTheirCode)
{
    // "mentions" is a substring the single error line must contain, usually the offending argument
    // or file name.
    struct Case {
        QStringList args;
        int code;
        const char* mentions;
    } cases[] = {
        {{"report"}, 2, "no raw file"},
        {{"report", raw, "--set", "Nope=1"}, 2, "Nope"},
        {{"report", raw, "--set", "SpinEditPrecXY=x"}, 2, "SpinEditPrecXY"},
        {{"report", raw, "--template-slot", "0"}, 2, "--template-slot"},
        {{"report", raw, "--html", "-o"}, 2, "-o"},
        {{"report", dir.filePath("missing.raw")}, 3, "missing.raw"},
        {{"report", raw, "--template", dir.filePath("none.txt")}, 3, "none.txt"},
        {{"report", raw, "--settings", dir.filePath("none.ini")}, 3, "none.ini"},
        {{"report", raw, "-o", dir.filePath("no/such/dir/out.txt")}, 3, "out.txt"},
        {{"frobnicate"}, 2, "frobnicate"},
    };
    // Each case must exit with its code and print exactly one line on stderr.
    for (const Case& c : cases) {
        const CliRun r = cli(c.args, dir.filePath("cfg"));
        EXPECT_EQ(r.code, c.code) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.errBytes.contains(c.mentions)) << r.errBytes.toStdString();
        EXPECT_EQ(r.errBytes.count('\n'), 1) << r.errBytes.toStdString();
    }
}
