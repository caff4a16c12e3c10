#include "gnss_report_fixture.h"

#include "report/body_state.h"
#include "report/raw_records.h"

#include <charconv>
#include <cstring>
#include <random>

using namespace trelvio;
using trelvio::testing::GnssReportTest;

TEST(RawRecordFields, RecordTag)
{
    const std::pair<const char*, const char*> cases[] = {
        {"GS,PN7,N 5790123.456", "GS"}, {",PN1", ""},   {"JOB,NMX", "JO"}, {"--comment, text", "--"},
        {"G0 12:00:00", "G0"},          {"A,B", "A"},   {"--", "--"},      {"X", "X"},
    };
    for (const auto& [line, tag] : cases)
        EXPECT_EQ(RecordTag(QString::fromUtf8(line)), QString::fromUtf8(tag)) << line;
}

TEST(RawRecordFields, ReadRawField)
{
    struct Case {
        const char* line;
        const char* key;
        bool fieldGenius;
        const char* value;
    };
    const Case cases[] = {
        {"GS,PN7,N 5790123.456,E 7456789.012,EL105.330,--fence", "PN", false, "7"},
        {"GS,PN7,N 5790123.456,E 7456789.012,EL105.330,--fence", "N ", false, "5790123.456"},
        {"GS,PN7,N 5790123.456,E 7456789.012,EL105.330,--fence", "E ", false, "7456789.012"},
        {"GS,PN7,N 5790123.456,E 7456789.012,EL105.330,--fence", "EL", false, "105.330"},
        {"GS,PN7,N 5790123.456,E 7456789.012,EL105.330,--fence", "--", false, "fence"},
        {"GS,PN7,N 5790123.456", "EL", false, ""},
        {"GS,PN7,EL-9999", "EL", false, "0.00"},
        {"GS,PN7,EL-999", "EL", false, "-999"},
        {"BP,PN7,HT-9999", "HT", false, "-9999"},
        // south of the equator too
        {"GS,PN7,LA-33.5,LN-70.25", "LA", true, "-33.3000000000000"},
        {"GS,PN7,LA-0.5,LN-0.25", "LA", true, "-0.3000000000000"},
        {"GS,PN7,LA-33.5,LN-70.25", "LN", true, "-70.1500000000000"},
        {"GS,PN7,LA52.5,LN21.25", "LA", true, "52.3000000000000"},
        {"GS,PN7,LA52.5,LN21.25", "LA", false, "52.5"},
    };
    BodyState state;
    QString kept = QStringLiteral("a text longer than any value read into it");
    for (const Case& c : cases) {
        const QString line = QString::fromUtf8(c.line);
        const QString expected = QString::fromUtf8(c.value);
        EXPECT_EQ(ReadRawField(line, QString::fromUtf8(c.key), c.fieldGenius), expected) << c.line << " / " << c.key;
        // Read into a kept text, whatever that text held before.
        state.walk.fieldGenius = c.fieldGenius;
        const QString shared = kept;   // a text sharing the kept one must not be written through
        const QString held(kept.constData(), kept.size());
        ReadRawFieldInto(kept, state, line, QLatin1String(c.key));
        EXPECT_EQ(kept, expected) << c.line << " / " << c.key;
        EXPECT_EQ(shared, held);
    }
}

// Several keys read in one pass give what reading each key alone gives: first field of a
// key only, empty values, values at the line's end, a key that begins another one, a key
// too long for the rest of the line, keys the line lacks.
TEST(RawRecordFields, KeysReadInOnePassAsOneByOne)
{
    const FieldKeys keys({QLatin1StringView("PD"), QLatin1StringView("PDOP:"), QLatin1StringView("TM"),
                          QLatin1StringView("N "), QLatin1StringView("EL"), QLatin1StringView("--")});
    const char* lines[] = {
        "EP,TM09:00:00.2,PD1.6,N 5785000.0000,EL110.0000,--code",
        ",PDOP:1.350,PD,TM,TM12:00:00,N ,EL",
        "GS,EL1,EL2,--a,b,--c",
        "--HSDV:0.011, PDOP:1.3",
        ",",
        "",
        "GQ,P",
        "X,N",
        "JB,NMjob",
    };
    // The same keys in another order: keys of one head apart, the longer one first.
    const FieldKeys reordered({QLatin1StringView("PDOP:"), QLatin1StringView("TM"), QLatin1StringView("N "),
                               QLatin1StringView("PD"), QLatin1StringView("EL"), QLatin1StringView("--")});
    for (const FieldKeys* set : {&keys, &reordered}) {
        for (const char* text : lines) {
            const QString line = QString::fromUtf8(text);
            QStringView values[6];
            set->read(line, values);
            for (qsizetype k = 0; k < set->size(); ++k)
                EXPECT_EQ(values[k].toString(), ReadRawField(line, (*set)[k], false)) << text << " / " << (*set)[k].data();
            // A note read from its start reads as the note behind a comma.
            const QString led = QLatin1Char(',') + line;
            set->read(line, values, true);
            for (qsizetype k = 0; k < set->size(); ++k)
                EXPECT_EQ(values[k].toString(), ReadRawField(led, (*set)[k], false)) << "," << text << " / " << (*set)[k].data();
        }
    }
    const QString line = QStringLiteral(",PDOP:1.350,PD,TM,TM12:00:00,N ,EL");
    QStringView values[6];
    keys.read(line, values);
    EXPECT_EQ(values[0], u"OP:1.350");   // "PD" is the start of "PDOP:"
    EXPECT_EQ(values[1], u"1.350");
    EXPECT_EQ(values[2], u"");           // the first TM, empty
    EXPECT_FALSE(values[2].isNull());
}

// Field numbers read as from_chars reads them, to the last bit, for plain decimal texts of
// every length and scale; texts it does not take whole get the lenient reading.
TEST(RawRecordFields, RawNumberReadsAsFromChars)
{
    std::mt19937_64 random(20261213);
    for (int k = 0; k < 200000; ++k) {
        std::string text = random() % 4 == 0 ? "-" : "";
        const int digits = 1 + static_cast<int>(random() % 18);
        const int dotAt = static_cast<int>(random() % (digits + 2)) - 1;   // -1: no dot
        for (int d = 0; d < digits; ++d) {
            if (d == dotAt)
                text += '.';
            text += static_cast<char>('0' + random() % 10);
        }
        if (dotAt == digits)
            text += '.';
        double expected = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), expected);
        ASSERT_TRUE(ec == std::errc() && end == text.data() + text.size()) << text;
        const double read = RawNumber(QString::fromStdString(text));
        ASSERT_EQ(std::memcmp(&read, &expected, sizeof read), 0) << text << " read as " << read;
    }
    const std::pair<const char*, double> lenient[] = {
        {"1,5", 1.5}, {"+2.5", 2.5}, {" 3.25", 3.25}, {"4.5m", 4.5}, {"1e3", 1000}, {"", 0}, {"-", 0}, {".", 0},
    };
    for (const auto& [text, value] : lenient)
        EXPECT_EQ(RawNumber(QString::fromUtf8(text)), value) << text;
}

TEST(RawRecordFields, DmsSymbolsToDeg)
{
    const std::pair<const char*, long double> cases[] = {
        {"S 12\u00b0 30' 36.0\"", -12.51L}, {"N52\u00b012'00.0\"", 52.2L}, {"  E 21 0 36 ", 21.01L},
        {"W1\u00c2\u00b030'0", -1.5L},        {"12 30", 0},                 {"", 0},
        {"1 2 3 4", 0},
    };
    for (const auto& [text, deg] : cases)
        EXPECT_NEAR(static_cast<double>(DmsSymbolsToDeg(QString::fromUtf8(text))), static_cast<double>(deg), 1e-12)
            << text;
}

TEST(RawRecordFields, SolutionName)
{
    const std::pair<const char*, const char*> cases[] = {
        {"1", "User"}, {"2", "Auto"},   {"3", "Float"}, {"4", "Fix"},  {"10", "Fix"}, {"5", "Copied"},
        {"6", "Code"}, {"7", "WASS"},   {"8", "Unk."},  {"", "Unk."}, {"x", "Unk."},
    };
    for (const auto& [code, name] : cases)
        EXPECT_EQ(SolutionName(QString::fromUtf8(code)), QString::fromUtf8(name)) << code;
}

namespace {

struct RawWalk : GnssReportTest {
    void SetUp() override
    {
        GnssReportTest::SetUp();
        report.Options.CheckBoxDisplayWGS = false;
        report.Options.CheckBoxCode = false;
    }
    QStringList reportedNames() const
    {
        QStringList names;
        for (const tsppoint& p : report.sppointlist)
            names << p.nr;
        return names;
    }
};

} // namespace

TEST_F(RawWalk, CommentedRecordsAndDateComments)
{
    const QStringList lines = run({"--DT05-06-2018", "--GS,PN5,N 1,E 2,EL3", "GK,PN6,N 1,E 2,EL3", ",PN1", "JOB,NMX",
                                   "GS", "--x"});
    EXPECT_EQ(lines.value(0), QStringLiteral("Data: 06-05-2018"));
    EXPECT_EQ(reportedNames(), (QStringList{"5", "6"}));

    // In a Survey Pro conversion a commented record stays a comment and GK is not a point.
    run({"--Converted .Survey to .Raw file", "--GS,PN5,N 1,E 2,EL3", "GK,PN6,N 1,E 2,EL3", "GS,PN7,N 1,E 2,EL3"});
    EXPECT_EQ(reportedNames(), QStringList{"7"});
}

TEST_F(RawWalk, BaseSynthesisFromTheVectorRecords)
{
    report.Options.RadioButtonCoGeo = true;
    // As SurvPC writes a stored point: observation, commented-out grid record, then G0-G3 with
    // the base name and the vector in G1.
    const QStringList tail = {"GPS,PN1,LA52.1200539439496,LN20.5958828205852,EL155.033766,--",
                              "--GS,PN1,N 1,E 2,EL3,--",
                              "G0,2024/09/30 11:31:44,(Average) - Base ID read at rover: REF",
                              "G1,BPREF,PN1,DX10.0000,DY-20.0000,DZ30.0000",
                              "G2,VX0.00002140,VY0.00004641,VZ0.00004893",
                              "G3,XY-0.00001748,XZ0.00001595,YZ-0.00002837",
                              "--Valid Readings: XY: 10 Z: 10"};
    struct Case {
        const char* name;
        QStringList head;
        bool synthesized;
    };
    const Case cases[] = {
        {"plain", {"--x", "--y", "--z"}, true},
        {"offset observation above", {"--x", "--y", "--Offset GPS,PN9,LA1", "--z"}, false},
        {"beta controller", {"--x", "--y", "--SurvCE Version 2.0 BETA"}, false},
        {"a record above ends the upward check", {"--x", "--y", "--Offset GPS,PN9,LA1", "EE,X", "--z"}, true},
    };
    for (const Case& c : cases) {
        const QStringList lines = run(c.head + tail);
        const int t = find(lines, QStringLiteral("Stacja bazowa GNSS"));
        EXPECT_EQ(t >= 0, c.synthesized) << c.name;
        if (t < 0)
            continue;
        // the base is the observed position minus the vector, back on the ellipsoid
        EXPECT_EQ(cells(lines.value(t + 2)).mid(0, 4), (QStringList{"REF", "52.2000000", "21.0000000", "130.000"}))
            << c.name;
        EXPECT_EQ(reportedNames(), QStringList{"1"}) << c.name;
    }
}

TEST_F(RawWalk, FieldGeniusStatisticsAndTolerance)
{
    report.Options.RadioButtonCoGeo = true;
    report.Options.CheckBoxDisplayWGS = true;
    report.Options.CheckBoxReduceELH = false;
    const QStringList lines = run({
        "--FieldGenius 9",
        "--GNSS Statistics, RefID=BASE1, RefLat=N52\u00b012'00.0\", RefLon=E21\u00b000'36.0\", RefHgt=130.0",
        "EP,LA52.5,LN21.25,HT100.0",
        // the same reference again is no new base
        "--GNSS Statistics, Obs=10, RefID=BASE1, RefLat=N52\u00b012'00.0\", RefLon=E21\u00b000'36.0\", SVMin=9, "
        "Solution=Fixed",
        "GS,PN1,N 1,E 2,EL3",
        "--GNSS Tolerance: Obs=5, SVs=7",
        "GQ,PD1.5",
        "GS,PN2,N 1,E 2,EL3",
    });
    const int t = find(lines, QStringLiteral("Stacja bazowa GNSS"));
    ASSERT_GE(t, 0);
    EXPECT_EQ(cells(lines.value(t + 2)).mid(0, 4), (QStringList{"BASE1", "52.2000000", "21.0100000", "130.000"}));
    const int hdr = find(lines, QStringLiteral("Pomiary GNSS"));
    // Nr Tryb B L H X... : decimal degrees of FieldGenius read as angles, heights of the ground point
    // (antenna "0"); the statistics give epochs, satellites and the solution
    const QStringList p1 = cells(lines.value(hdr + 2));
    EXPECT_EQ(p1.mid(0, 5), (QStringList{"1", "Fixed", "52.5000000", "21.2500000", "100.000"}));
    EXPECT_EQ(p1.mid(p1.size() - 3, 3), (QStringList{"3.000", "10", "9"}));
    // the GQ leaves no epochs and satellites: the tolerance values stand in
    const QStringList p2 = cells(lines.value(hdr + 3));
    EXPECT_EQ(p2.mid(p2.size() - 3, 3), (QStringList{"5", "7", "1.5"}));
}
