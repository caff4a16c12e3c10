/*
 * Exercises the settings layer against a private INI file. SettingsTest sets the global ini path
 * override to a file in a temporary folder before each fixture test and clears it afterwards.
 * IniRead/IniWrite, LoadConfig, SaveConfig, SaveTemplate and PurgeTempFiles therefore all act on
 * that file. Fixture tests cover trimming and letter case, first-run template slots and migration
 * of the older template section, option rules applied in table order while loading, save round
 * trips, and purging temp-file keys. Free-standing tests cover the option table, language
 * messages, text decoding and windows-1250 encoding, the UTC bias and day-count conversions under
 * a fixed time zone.
 */
#include "common/datetime.h"
#include "common/files.h"
#include "common/language.h"
#include "common/options.h"
#include "common/settings.h"
#include "support/test_files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTimeZone>

#include <ctime>

#include <unistd.h>

using namespace trelvio;

namespace {

// A fatal assertion here returns only from the helper; the test goes on and reports its own later
// failures.
void writeFile(const QString& path, const QByteArray& bytes)
{
    ASSERT_TRUE(trelvio::testsupport::WriteTestFile(path, bytes)) << path.toStdString();
}

// Each test gets its own settings file.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ini = dir.filePath("trelvio.ini");
        // The override must be in place before any settings call, so that nothing reads or writes
        // the user's own file.
        SetIniFilePathOverride(ini);
    }
    // The override is global state and the folder disappears with the fixture, so it is cleared
    // after every test.
    void TearDown() override { SetIniFilePathOverride(QString()); }
    QTemporaryDir dir;
    QString ini;
};

} // namespace

TEST_F(SettingsTest, IniValuesAreTrimmedAndSectionsCaseInsensitive)
{
    // The two sections differ only in letter case and read as one. " 0 " comes back trimmed as
    // "0", and key lookup ignores case too.
    writeFile(ini, "[TCheckBox]\r\nCheckBoxEQ = 0 \r\n[tcheckbox]\r\nCheckBoxES=1\r\n; comment\r\n[Other]\r\nk=v\r\n");
    EXPECT_EQ(IniReadString("TCheckBox", "checkboxeq", "x"), "0");
    EXPECT_TRUE(IniReadBool("TCheckBox", "CheckBoxES", false));
    EXPECT_EQ(IniReadString("", "k", "x"), "v");   // empty section means "Other"
    EXPECT_EQ(IniReadString("Nope", "k", "def"), "def");
    // The written value becomes "line1 line2": a line break is stored as a blank, so each value
    // stays on one line.
    IniWriteString("New", "a", "line1\nline2");
    IniFile check(ini);
    ASSERT_TRUE(check.load());
    EXPECT_EQ(check.readString("New", "a", ""), "line1 line2");   // one line per value
}

TEST_F(SettingsTest, FirstRunWritesTheThreeDefaultTemplatesAndShowsTheFirst)
{
    ReportOptions o;
    // With no settings file and true, LoadConfig fills slots 1 to 3 with the default templates,
    // stores slot 1 as the chosen one and loads its lines.
    LoadConfig(o, true);
    EXPECT_EQ(o.EditReportTemplate, 1);
    IniFile file(ini);
    ASSERT_TRUE(file.load());
    for (int slot = 1; slot <= 3; ++slot)
        EXPECT_EQ(file.readString("ReportTemplates", QString::number(slot), ""), DefaultTemplates().at(slot - 1));
    EXPECT_EQ(file.readString("TSpinEdit", "EditReportTemplate", ""), "1");
    EXPECT_EQ(o.MemoReportTemplate.first(), "Data: $DATAR");
    EXPECT_EQ(o.MemoReportTemplate.last(), "$RAPORT");
    EXPECT_TRUE(o.MemoReportTemplate.contains("RAPORT Z POMIARÓW GNSS"));
}

TEST_F(SettingsTest, OtherLanguageWritesNoTemplateAndOlderTemplateMigrates)
{
    ReportOptions o;
    // With false no template is written, and the template falls back to the single line "$RAPORT".
    LoadConfig(o, false);
    EXPECT_EQ(o.MemoReportTemplate, QStringList({"$RAPORT"}));

    QFile::remove(ini);
    // In the older section the quotes around a value are removed, and key 3 after the gap at 2 is
    // not read. The older template takes slot 1, which moves the three defaults to slots 2 to 4.
    writeFile(ini, "[MemoReportTemplate]\n0=\"Moja firma\"\n1=$RAPORT\n3=skipped\n");
    ReportOptions m;
    LoadConfig(m, true);
    EXPECT_EQ(m.MemoReportTemplate, QStringList({"Moja firma", "$RAPORT"}));
    IniFile file(ini);
    ASSERT_TRUE(file.load());
    EXPECT_EQ(file.readString("ReportTemplates", "2", ""), DefaultTemplates().at(0));
    EXPECT_EQ(file.readString("ReportTemplates", "4", ""), DefaultTemplates().at(2));
}

// A settings file carried over from another installation, or edited by hand, may hold
// templates without a usable slot number: the first-run set-up fills only the empty slots.
TEST_F(SettingsTest, FirstRunKeepsStoredTemplates)
{
    struct Case {
        const char* slotNumber;   // the [TSpinEdit] line, "" for none
        const char* older;        // an older [MemoReportTemplate] section, "" for none
        QStringList expected;     // slots 1 to 4 afterwards ("" empty)
    };
    const QString d1 = DefaultTemplates().at(0), d2 = DefaultTemplates().at(1), d3 = DefaultTemplates().at(2);
    // In the first four cases a missing, non-numeric, zero or empty slot number all end as slot 1.
    // Stored slots 1 and 3 keep their text and only empty slot 2 receives its default. In the
    // fifth case the defaults move to slots 2 to 4: slot 3 is taken, so only slots 2 and 4 are
    // filled, and slot 1 keeps its text.
    const Case cases[] = {
        {"", "", {"Moj#13#10$RAPORT#13#10", d2, "Trzeci#13#10", ""}},
        {"EditReportTemplate=abc\n", "", {"Moj#13#10$RAPORT#13#10", d2, "Trzeci#13#10", ""}},
        {"EditReportTemplate=0\n", "", {"Moj#13#10$RAPORT#13#10", d2, "Trzeci#13#10", ""}},
        {"EditReportTemplate=\n", "", {"Moj#13#10$RAPORT#13#10", d2, "Trzeci#13#10", ""}},
        // The older template goes to slot 1 only when that slot is empty; the defaults to 2..4.
        {"", "[MemoReportTemplate]\n0=Stary\n", {"Moj#13#10$RAPORT#13#10", d1, "Trzeci#13#10", d3}},
    };
    for (const Case& c : cases) {
        QFile::remove(ini);
        // "#13#10" marks a CR LF line break inside the one-line value, so slot 1 loads as the
        // lines "Moj" and "$RAPORT".
        QByteArray file = QByteArray("[ReportTemplates]\n1=Moj#13#10$RAPORT#13#10\n3=Trzeci#13#10\n") + c.older;
        if (*c.slotNumber)
            file += QByteArray("[TSpinEdit]\n") + c.slotNumber;
        writeFile(ini, file);
        ReportOptions o;
        LoadConfig(o, true);
        IniFile stored(ini);
        ASSERT_TRUE(stored.load());
        QStringList slots;
        for (int slot = 1; slot <= 4; ++slot)
            slots << stored.readString("ReportTemplates", QString::number(slot), "");
        EXPECT_EQ(slots, c.expected) << c.slotNumber << c.older;
        EXPECT_EQ(o.EditReportTemplate, 1);
        EXPECT_EQ(stored.readString("TSpinEdit", "EditReportTemplate", ""), "1");
        // The trailing break after "$RAPORT" adds no empty last line.
        EXPECT_EQ(o.MemoReportTemplate, QStringList({"Moj", "$RAPORT"})) << c.slotNumber;
    }
}

TEST_F(SettingsTest, UnreadableSettingsFileIsNeverSavedOver)
{
    // Permission bits do not stop root, so the unreadable-file case cannot be set up.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads any file";
    const QByteArray content = "[ReportTemplates]\n1=Moj#13#10$RAPORT#13#10\n";
    writeFile(ini, content);
    // Loading then fails. The later write must not replace the unread content with a file built
    // from nothing.
    QFile::setPermissions(ini, QFileDevice::WriteOwner);   // writable, not readable
    ReportOptions o;
    LoadConfig(o, true);
    IniWriteString("Setup", "Width", "800");
    // Read access is restored only to compare the bytes.
    QFile::setPermissions(ini, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), content);
}

TEST_F(SettingsTest, LoadingAppliesClickRulesInTableOrder)
{
    // BP off disables CoCarD while its stored value 1 still applies. PrecBL 12 is out of range,
    // PrecXY "abc" is not a number, and template slot 2 is empty. Html mode and Mp are each one
    // side of a pair.
    writeFile(ini, "[TCheckBox]\nCheckBoxBP=0\nRadioButtonCoCar=0\nRadioButtonCoCarD=1\n"
                   "[TSpinEdit]\nSpinEditPrecBL=12\nSpinEditPrecXY=abc\nEditReportTemplate=2\n"
                   "[TRadioButton]\nRadioButtonHtmlMode=1\nRadioButtonMp=1\n");
    ReportOptions o;
    LoadConfig(o, true);
    // BP off ran the enabling rule first; the stored increment value came afterwards.
    EXPECT_TRUE(o.RadioButtonCoCarD);
    EXPECT_FALSE(o.RadioButtonCoCarDEnabled);
    EXPECT_FALSE(o.RadioButtonCoCar);
    // The stored 12 is loaded as 9, and the rejected "abc" leaves PrecXY at 3.
    EXPECT_EQ(o.SpinEditPrecBL, 9);
    EXPECT_EQ(o.SpinEditPrecXY, 3);
    EXPECT_TRUE(o.RadioButtonHtmlMode);
    // Turning Html mode on turns the text mode off, just as Mp on turns RMS off.
    EXPECT_FALSE(o.RadioButtonTxtMode);
    EXPECT_TRUE(o.RadioButtonMp);
    EXPECT_FALSE(o.RadioButtonRMS);
    EXPECT_EQ(o.EditReportTemplate, 2);
    EXPECT_EQ(o.MemoReportTemplate, QStringList({"$RAPORT"}));   // empty slot
}

TEST_F(SettingsTest, SaveConfigRoundTripsAndTemplatesKeepTheirLines)
{
    ReportOptions o;
    o.CheckBoxEQ = false;
    o.SpinEditPrecH = 2;
    // ValEditACRadius is kept as text, comma included.
    o.ValEditACRadius = "0,10";
    o.EditReportTemplate = 5;
    // SaveConfig stores slot number 5, and SaveTemplate then writes the template into that slot.
    SaveConfig(o);
    o.MemoReportTemplate = {"  Naglowek", "", "$RAPORT", "Stopka  "};
    SaveTemplate(o);
    ReportOptions empty = o;
    empty.MemoReportTemplate.clear();
    // SaveTemplate refuses an empty template.
    SaveTemplate(empty);   // refused: the slot keeps its text

    ReportOptions r;
    LoadConfig(r, true);
    EXPECT_FALSE(r.CheckBoxEQ);
    EXPECT_EQ(r.SpinEditPrecH, 2);
    EXPECT_EQ(r.ValEditACRadius, "0,10");
    EXPECT_EQ(r.EditReportTemplate, 5);
    // Blanks at the start of the stored value are lost; the line breaks all come back.
    EXPECT_EQ(r.MemoReportTemplate, QStringList({"Naglowek", "", "$RAPORT", "Stopka  "}));
    IniFile file(ini);
    ASSERT_TRUE(file.load());
    QStringList order;
    // sectionValues gives keys in file order, so this checks the order in which SaveConfig writes
    // options.
    for (const auto& [k, v] : file.sectionValues("TCheckBox"))
        order << k;
    EXPECT_EQ(order.first(), "CheckBoxAutoRefresh");
    // The program's own options are stored after the ones the window always had.
    EXPECT_EQ(order[order.indexOf("CheckBoxUseLOC") + 1], "CheckBoxSeal");
}

// The purge deletes the keys of the files it removed and nothing else: a file that resists
// (here a folder with something in it) keeps its key, and the same key in the other section,
// the other sections and the entries after it stay as they were.
TEST_F(SettingsTest, PurgeDeletesOnlyTheKeysOfRemovedFiles)
{
    const QString gone1 = dir.filePath("report1.kml");
    const QString gone3 = dir.filePath("report3.kml");
    const QString stuck = dir.filePath("busy");
    writeFile(gone1, "k");
    writeFile(gone3, "k");
    ASSERT_TRUE(QDir().mkpath(stuck));
    writeFile(stuck + "/inside", "k");
    const QString old1 = dir.filePath("old1.kml");
    writeFile(old1, "k");
    writeFile(ini, ("[TCheckBox]\r\nCheckBoxEQ=0\r\n"
                    "[OldTmpFiles]\r\n1=" + old1 + "\r\n"
                    "[NewTmpFiles]\r\n1=" + gone1 + "\r\n2=" + stuck + "\r\n3=" + gone3 + "\r\n"
                    "[Other]\r\n3=keep\r\n").toUtf8());

    // Only files listed in NewTmpFiles are deleted. A folder with contents cannot be removed, so
    // its key 2 stays.
    PurgeTempFiles("NewTmpFiles");

    EXPECT_FALSE(QFileInfo::exists(gone1));
    EXPECT_FALSE(QFileInfo::exists(gone3));
    EXPECT_TRUE(QFileInfo::exists(old1));
    IniFile after(ini);
    ASSERT_TRUE(after.load());
    // Section order survives the purge and the rewrite.
    EXPECT_EQ(after.sectionNames(), QStringList({"TCheckBox", "OldTmpFiles", "NewTmpFiles", "Other"}));
    EXPECT_EQ(after.keys("NewTmpFiles"), QStringList({"2"}));
    EXPECT_EQ(after.readString("NewTmpFiles", "2", ""), stuck);
    EXPECT_EQ(after.readString("OldTmpFiles", "1", ""), old1);
    EXPECT_EQ(after.readString("Other", "3", ""), "keep");
    EXPECT_EQ(after.readString("TCheckBox", "CheckBoxEQ", ""), "0");

    // Straight on the document: a key in a section that does not hold it changes nothing.
    after.deleteKey("TCheckBox", "2");
    after.deleteKey("Missing", "2");
    after.deleteKey("newtmpfiles", "2");   // names ignore case as everywhere else
    EXPECT_TRUE(after.keys("NewTmpFiles").isEmpty());
    EXPECT_EQ(after.keys("TCheckBox"), QStringList({"CheckBoxEQ"}));
    EXPECT_EQ(after.keys("OldTmpFiles"), QStringList({"1"}));
}

TEST(OptionRules, ExclusionsAndEnabling)
{
    ReportOptions o;
    // CoCar and CoCarD exclude each other: setting either one on turns the other off.
    ASSERT_TRUE(SetOptionFromText(o, *FindOption("RadioButtonCoCar"), "1"));
    EXPECT_FALSE(o.RadioButtonCoCarD);
    ASSERT_TRUE(SetOptionFromText(o, *FindOption("RadioButtonCoCarD"), "1"));
    EXPECT_FALSE(o.RadioButtonCoCar);
    ASSERT_TRUE(SetOptionFromText(o, *FindOption("RadioButtonCoCarD"), "0"));
    EXPECT_FALSE(o.RadioButtonCoCar);   // both may be off
    ASSERT_TRUE(SetOptionFromText(o, *FindOption("CheckBoxAvCoord"), "1"));
    // Turning AvCoord on enables its dependent controls, and turning DT off disables the nowgs
    // box.
    EXPECT_TRUE(o.AvCoordControlsEnabled);
    ASSERT_TRUE(SetOptionFromText(o, *FindOption("CheckBoxDT"), "0"));
    EXPECT_FALSE(o.CheckBoxDTnowgsEnabled);
    // Non-numeric text is rejected and SetOptionFromText returns false.
    EXPECT_FALSE(SetOptionFromText(o, *FindOption("SpinEditPrecXY"), "x"));
    ASSERT_TRUE(SetOptionFromText(o, *FindOption("SpinEditPrecXY"), "0"));
    // Zero is raised to 1, the lowest precision the option takes.
    EXPECT_EQ(o.SpinEditPrecXY, 1);
    EXPECT_EQ(OptionTable().size(), 44u);   // the 42 of the options window, the seal and the line summary
    EXPECT_EQ(FindOption("nope"), nullptr);
}

TEST(Language, MessagesFromTheLanguageFile)
{
    QTemporaryDir dir;
    EXPECT_EQ(TranslateMsg("msgEQ", "Odbiornik GPS"), "Odbiornik GPS");
    EXPECT_EQ(TranslateMsg("msgX", ""), "???");
    // Languages.ini chooses English and English.lng holds the messages. Neither file names a help
    // file, and the choice still reports Manual_PL.txt.
    writeFile(dir.filePath("Languages.ini"), "[Language]\nName=English\n");
    writeFile(dir.filePath("English.lng"),
              "[Messages]\nmsgEQ=GPS receiver\nmsgEmpty=\nmsgTwo=a#13#10b\nmsgQ=\" quoted \"\n");
    const LanguageChoice choice = ReadLanguageChoice(dir.path());
    EXPECT_EQ(choice.name, "English");
    EXPECT_EQ(choice.helpFile, "Manual_PL.txt");
    ApplyLanguageChoice(dir.path(), choice);
    EXPECT_EQ(TranslateMsg("msgEQ", "Odbiornik GPS"), "GPS receiver");
    // An empty value counts as missing, so the default is used.
    EXPECT_EQ(TranslateMsg("msgEmpty", "Domyslny"), "Domyslny");
    EXPECT_EQ(TranslateMsg("msgAbsent", "Domyslny"), "Domyslny");
    // "#13#10" in a message becomes CR LF, and the surrounding quotes of msgQ are removed while
    // its inner blanks stay.
    EXPECT_EQ(TranslateMsg("msgTwo", ""), "a\r\nb");
    EXPECT_EQ(TranslateMsg("msgQ", ""), " quoted ");
    // The language file is global state and is cleared so that later tests get the built-in
    // defaults.
    Language().LanguageFile.clear();
}

TEST(TextFiles, DecodingAndLineEnds)
{
    // A UTF-8 byte-order mark decides the encoding and is dropped. Bytes without it that are not
    // valid UTF-8 are read as windows-1250.
    EXPECT_EQ(DecodeText("\xEF\xBB\xBFza\xC5\xBC"), QStringLiteral("za\u017C"));
    EXPECT_EQ(DecodeText("za\xBF\xF3\xB3\xE6"), QStringLiteral("za\u017C\u00F3\u0142\u0107"));   // windows-1250
    QTemporaryDir dir;
    const QString path = dir.filePath("mixed.raw");
    // CR LF, CR and LF each end one line, and the last line needs no line end.
    writeFile(path, "a\r\nb\rc\nd");
    QStringList lines;
    ASSERT_TRUE(ReadTextLines(path, lines));
    EXPECT_EQ(lines, QStringList({"a", "b", "c", "d"}));
    QString error;
    EXPECT_FALSE(ReadTextLines(dir.filePath("missing.raw"), lines, &error));
    EXPECT_TRUE(error.contains("missing.raw"));
    EXPECT_EQ(FileNameNoExt("/data/job1.raw"), "job1");
    EXPECT_EQ(PathNoExt("/data/job1.raw"), "/data/job1");
    EXPECT_EQ(UpperExtension("/data/job1.csv"), ".CSV");
}

TEST(TextFiles, Windows1250WritesWhatThePageLacksAsCharacterReferences)
{
    struct Case {
        QString text;
        QByteArray bytes;
    };
    // Characters missing from the code page become decimal references: a surrogate pair is one
    // character (128512) and a lone surrogate is written as 65533. Text already shaped like a
    // reference, such as "&lt;", and control characters pass through unchanged.
    const Case cases[] = {
        {QStringLiteral("POMIARÓW łąka"), QByteArray("POMIAR\xD3W \xB3\xB9ka")},
        {QStringLiteral("S\u00F8ndre"), QByteArray("S&#248;ndre")},          // ø is not in the page
        {QStringLiteral("\u20AC 5"), QByteArray("\x80 5")},                    // € is
        {QStringLiteral("a\u00E6\u03A9b"), QByteArray("a&#230;&#937;b")},
        {QString::fromUcs4(U"pt\U0001F600"), QByteArray("pt&#128512;")},     // a pair is one character
        {QStringLiteral("x") + QChar(0xD800) + QStringLiteral("y"), QByteArray("x&#65533;y")},
        {QStringLiteral("\uFFFD"), QByteArray("&#65533;")},
        {QStringLiteral("&lt; & \x1A\t"), QByteArray("&lt; & \x1A\t")},       // held characters unchanged
    };
    for (const Case& c : cases)
        EXPECT_EQ(EncodeText(c.text, TextEncoding::Windows1250), c.bytes) << c.text.toStdString();
    // Every character the page holds reads back as itself.
    const QByteArray all = [] {
        QByteArray b;
        // Bytes from 0x20 to 0xFF cover every printable position of the page. The check only
        // requires the decoded text to survive an encode-decode round trip.
        for (int i = 0x20; i < 256; ++i)
            b.append(static_cast<char>(i));
        return b;
    }();
    const QString decoded = QStringDecoder("windows-1250").decode(all);
    const QByteArray again = EncodeText(decoded, TextEncoding::Windows1250);
    EXPECT_EQ(QStringDecoder("windows-1250").decode(again), decoded);
}

TEST(TimeZone, LocalUtcConversionWrapsIntoTheDay)
{
    // With a bias of -120 minutes, 0.05 day local is 0.05 − 0.0833 = −0.0333 UTC, which wraps by
    // one day to 0.9667.
    SetUtcBiasOverride(-120);
    EXPECT_NEAR(LocalToUtc(0.05), 0.05 - 120.0 / 1440 + 1, 1e-12);
    EXPECT_NEAR(UtcToLocal(0.95), 0.95 + 120.0 / 1440, 1e-12);
    // A huge negative value must still finish and land at zero or above.
    EXPECT_GE(LocalToUtc(-1e300), 0.0);   // no endless loop on absurd input
    ResetUtcBiasOverride();
    const QString folder = GetTempFolder();
    ASSERT_FALSE(folder.isEmpty());
    EXPECT_TRUE(QFileInfo(folder).isDir());
    // The temporary folder must not be readable by group or others.
    EXPECT_EQ(QFile(folder).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);
}

TEST(DayCounts, CalendarValuesKeepTheirClockTimeOnDaylightSavingDays)
{
    // 2025-03-30 is the spring change in Central Europe; 02:30 does not exist in local time there.
    const QByteArray oldTz = qgetenv("TZ");
    // tzset makes the C library pick up the new TZ. The old value is restored and tzset runs again
    // at the end.
    qputenv("TZ", "Europe/Warsaw");
    tzset();
    const QDateTime base(QDate(2025, 3, 30), QTime(0, 0), QTimeZone::utc());
    // Midnight UTC plus 2.5 hours. The clock time 02:30 is kept as stored, although that local
    // time is skipped on this day.
    const double days = DateTimeToDays(base) + 2.5 / 24;
    EXPECT_EQ(SystemTimeText(days), "02:30:00");
    EXPECT_EQ(DaysToDateTime(days).date(), QDate(2025, 3, 30));
    // Three quarters of a day is 18:00.
    EXPECT_EQ(DaysToDateTime(0.75).time(), QTime(18, 0));
    // A value far beyond any date gives an invalid QDateTime rather than a wrapped one.
    EXPECT_FALSE(DaysToDateTime(1e300).isValid());
    if (oldTz.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", oldTz);
    tzset();
}
