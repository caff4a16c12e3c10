/*
 * Checks that XPAD job records (JOB, LCS, PNT, GPS, QTY) read into TMeasData through ReadLinesXpad
 * or ReadFileXpad come back out of GenerateTdsRawLines as the expected TDS raw lines. Most tests
 * compare the whole output list. Reading finishes before anything is written, so the writer can
 * use points that appear later in the job. Across the expected outputs, base (RG/BP) and antenna
 * (AH) lines appear only where they differ from the last ones written. Every test runs under a
 * fixed UTC bias, so GPS times in the output are shifted by two hours.
 */
#include "input/xpad.h"

#include "common/datetime.h"

#include "input/qt_printing.h"
#include "support/test_files.h"

#include <gtest/gtest.h>

#include <QStringEncoder>
#include <QStringList>
#include <QTemporaryDir>

using namespace trelvio;

namespace {

// The job fixture's times are written for a computer on UTC+2 (summer time in Poland).
class XpadTest : public ::testing::Test {
protected:
    // A bias of -120 minutes gives local time as UTC plus two hours, as the expectations show:
    // US08:15:30 is written as TM10:15:30. TearDown clears the override so later tests see the
    // normal bias.
    void SetUp() override { SetUtcBiasOverride(-120); }
    void TearDown() override { ResetUtcBiasOverride(); }
};

// Builds the list from UTF-8 literals in their given order, so expectations with Polish letters
// compare equal to decoded output.
QStringList lines(std::initializer_list<const char*> list)
{
    QStringList out;
    for (const char* l : list)
        out << QString::fromUtf8(l);
    return out;
}

// Reads the lines under the name "job.raw" and returns the generated TDS lines. EXPECT_TRUE rather
// than ASSERT lets a failed read still report its error text and return whatever was written, so
// the caller's comparison also fails visibly.
QStringList convert(const QStringList& job)
{
    TMeasData data;
    QString error;
    EXPECT_TRUE(data.ReadLinesXpad(job, QStringLiteral("job.raw"), &error)) << error.toStdString();
    QStringList raw;
    data.GenerateTdsRawLines(raw);
    return raw;
}

} // namespace

TEST_F(XpadTest, JobFixtureWithBasesABA)
{
    TMeasData data;
    QString error;
    ASSERT_TRUE(data.ReadFileXpad(QStringLiteral(TRELVIO_TEST_DATA "/input/job.raw"), &error))
        << error.toStdString();
    // The list starts with a "stale" entry that the expected output lacks, so GenerateTdsRawLines
    // must replace the list contents, not append to them.
    QStringList raw{QStringLiteral("stale")};
    data.GenerateTdsRawLines(raw);
    const QStringList expected = lines({
        "JB,NMKrakow,DT05-14-2019",
        "CS,CO3,ZGPolska,ZN2000/7,DNWGS84",
        "VA,PV3,GNPL-geoid-2011",
        // base A, first measured from at 08:15:30 UTC
        "RG,BT10:15:30",
        "BP,PNA,LA50.0000000000000,LN21.0000000000000,HT250.500,SG0",
        "AH,DCROVER,MA1.8000",
        "EP,TM10:15:30,LA50.0003171115716,LN21.0002239433748,HT252.678,RH0.012000,RV0.021000,DH,DV,GM10,CL1",
        "GQ,DCROVER,SV16,PD1.700000,NE5",
        "GS,PN1,N 5544100.123,E 7431200.456,EL212.345,--kerb",
        // same base, same antenna: nothing repeated
        "EP,TM10:20:00,LA50.0005233763779,LN21.0004302081811,HT253.000,RH0.010000,RV0.020000,DH,DV,GM0,CL1",
        "GQ,DCROVER,SV14,PD1.800000,NE5",
        "GS,PN2,N 5544200.000,E 7431300.000,EL213.000,--fence",
        // base B
        "RG,BT11:00:00",
        "BP,PNB,LA50.0007296411841,LN21.0016677970186,HT251.000,SG0",
        "AH,DCROVER,MA2.0000",
        "EP,TM11:00:00,LA50.0007296411841,LN21.0006364729873,HT254.000,RH0.008000,RV0.015000,DH,DV,GM10,CL1",
        "GQ,DCROVER,SV20,PD1.500000,NE10",
        "GS,PN3,N 5545100.000,E 7432100.000,EL214.000,--",
        // back to A: written again with A's first time
        "RG,BT10:15:30",
        "BP,PNA,LA50.0000000000000,LN21.0000000000000,HT250.500,SG0",
        "EP,TM11:30:00,LA50.0009359059903,LN21.0008427377936,HT255.000,RH0.015000,RV0.025000,DH,DV,GM10,CL1",
        "GQ,DCROVER,SV11,PD2.100000,NE3",
        "GS,PN4,N 5544300.000,E 7431400.000,EL215.000,--tree",
        "SP,PNK1,N 5544400.500,E 7431500.250,EL216.000,--keyed",
    });
    EXPECT_EQ(raw, expected);
    // The quality after base A's own record filled the base.
    const TMeasPoint* a = data.GetMPointByNrAndType(QStringLiteral("A"), MeasGpsBase);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->SAT, 3);
    EXPECT_EQ(a->fixName, QStringLiteral("FIX"));
}

// Each case shows a header rule. Only a lower-case ".gfd" is removed from the name, and every
// occurrence of it is removed ("a.gfdb.gfd" gives "ab"). The date's dash-separated parts are
// written month-day-year, so a lone "20" gives "--20" and a missing date gives "--".
TEST_F(XpadTest, HeaderLinesAndKeyedPoints)
{
    struct Case {
        const char* jobLine;
        const char* expectedHeader;
    };
    const Case cases[] = {
        {"JOB,NMsite.gfd,DT2020-01-31", "JB,NMsite,DT01-31-2020"},
        {"JOB,NMa.gfdb.gfd,DT2020-01-31", "JB,NMab,DT01-31-2020"},
        {"JOB,NMSITE.GFD,DT2020-01-31", "JB,NMSITE.GFD,DT01-31-2020"},   // the ending is case-sensitive
        {"JOB,NMx", "JB,NMx,DT--"},
        {"JOB,DT20", "JB,NM,DT--20"},
    };
    for (const Case& c : cases) {
        // Neither point has a GPS record, so both become SP lines whether TP is empty or SURVEY.
        // Coordinates get three decimals, and the code follows "--".
        const QStringList raw = convert({QString::fromUtf8(c.jobLine), QStringLiteral("PNT,NMk,CDc,NO1,ET2,EL3,TP"),
                                         QStringLiteral("PNT,NMs,NO4,ET5,EL6,TPSURVEY")});
        // Without an LCS record, the zone (ZN) and geoid (GN) fields stay empty while the fixed
        // parts of CS and VA remain.
        EXPECT_EQ(raw, QStringList({QString::fromUtf8(c.expectedHeader), QStringLiteral("CS,CO3,ZGPolska,ZN,DNWGS84"),
                                    QStringLiteral("VA,PV3,GN"),
                                    QStringLiteral("SP,PNk,N 1.000,E 2.000,EL3.000,--c"),
                                    QStringLiteral("SP,PNs,N 4.000,E 5.000,EL6.000,--")}))
            << c.jobLine;
    }
}

TEST_F(XpadTest, UtcTimeBecomesLocalTime)
{
    // 23:30 UTC plus two hours crosses midnight to 01:30. Index 4 is the EP line because three
    // header lines and one AH line come first, and no base is named.
    const QStringList raw = convert(lines({"PNT,NMp,TPGPS_POINT", "GPS,PTp,DT2019-05-14,US23:30:00,AH1"}));
    EXPECT_TRUE(raw.at(4).startsWith(QStringLiteral("EP,TM01:30:00,"))) << raw.at(4).toStdString();
}

TEST_F(XpadTest, InvalidGpsDateOrTimeStopsReading)
{
    // The cases cover month 13, 30 February, hour 24, minute 60, a two-digit year, an empty date,
    // year 0000 and a one-digit month.
    const char* cases[][2] = {
        {"2019-13-01", "10:00:00"}, {"2019-02-30", "10:00:00"}, {"2019-05-14", "24:00:00"},
        {"2019-05-14", "10:60:00"}, {"19-05-14", "10:00:00"},   {"", "10:00:00"},
        {"0000-01-01", "10:00:00"}, {"2019-5-14", "10:00:00"},
    };
    for (const auto& c : cases) {
        const QString gps = QStringLiteral("GPS,PTp,DT%1,US%2,AH1").arg(QString::fromUtf8(c[0]), QString::fromUtf8(c[1]));
        TMeasData data;
        QString error;
        EXPECT_FALSE(data.ReadLinesXpad(QStringList{QStringLiteral("PNT,NMp,TPGPS_POINT"), gps,
                                                    QStringLiteral("PNT,NMlater")},
                                        QStringLiteral("/jobs/j.raw"), &error))
            << gps.toStdString();
        // The error names the path given to ReadLinesXpad, then the 1-based line of the GPS
        // record, then the message.
        EXPECT_EQ(error, QStringLiteral("/jobs/j.raw:2: invalid GPS date or time"));
        // Reading stops at the bad record, so the PNT line after it never becomes a point.
        EXPECT_EQ(data.MeasPointList.size(), 1u);
    }
    // A "GPS" record that measures nothing is ignored, whatever its date.
    EXPECT_EQ(convert(lines({"PNT,NMb,TPGPS_BASE", "GPS,PTb,DTjunk", "GPS,PTnone,DTjunk", "GPS,DTjunk"})).size(), 3);
}

// A QTY record fills the point made current by the last PNT of a GNSS point or by a GPS record
// that measured one. A GPS record for a base or an unknown name leaves no current point.
TEST_F(XpadTest, QualityBelongsToThePrecedingPointOrMeasurement)
{
    TMeasData data;
    ASSERT_TRUE(data.ReadLinesXpad(lines({
                                       "QTY,EP9,GP9",                          // no current point: ignored
                                       "PNT,NMb,TPGPS_BASE", "QTY,EP4,GP4,GS1,BD1",
                                       "PNT,NMp,TPGPS_POINT",
                                       "GPS,PTb,DT2019-05-14,US10:00:00",      // not a GNSS point
                                       "QTY,EP7",                              // so no current point
                                       "GPS,PTp,DT2019-05-14,US10:00:00",
                                       "QTY,EP5,GP2147483647,GS1",             // overflowing sum reads 0
                                   }),
                                   QStringLiteral("j"), nullptr));
    const TMeasPoint* b = data.GetMPointByNrAndType(QStringLiteral("b"), MeasAnyType);
    const TMeasPoint* p = data.GetMPointByNrAndType(QStringLiteral("p"), MeasAnyType);
    ASSERT_TRUE(b && p);
    // EP stays 4 because both the leading QTY and the QTY after the base's GPS record were
    // ignored.
    EXPECT_EQ(b->EP, 4);
    // SAT is the sum GP + GS + BD: 4 + 1 + 1 = 6.
    EXPECT_EQ(b->SAT, 6);
    EXPECT_EQ(p->EP, 5);
    // 2147483647 + 1 overflows int, so the sum is stored as 0 rather than wrapping to a negative
    // count.
    EXPECT_EQ(p->SAT, 0);
}

TEST_F(XpadTest, TextLimitsAndLookUp)
{
    TMeasData data;
    ASSERT_TRUE(data.ReadLinesXpad(lines({
                                       "PNT,NMabcdefghijklmnopqrstuvwxyz,CDcode-too-long,TPGPS_POINT",
                                       "PNT,NMdup,CDfirst,TPGPS_BASE",
                                       "PNT,NMdup,CDsecond,TPGPS_POINT",
                                       "PNT,NMdup,CDthird,TPGPS_POINT",
                                       "GPS,PTdup,BSbase-name-longer-than-twenty,DT2019-05-14,US10:00:00",
                                       "QTY,FQfixed-and-more",
                                   }),
                                   QStringLiteral("j"), nullptr));
    const TMeasPoint& first = *data.MeasPointList.front();
    // Names are cut to 20 characters and codes to 10.
    EXPECT_EQ(first.name, QStringLiteral("abcdefghijklmnopqrst"));
    EXPECT_EQ(first.code, QStringLiteral("code-too-l"));
    // GetMPointByNrAndType returns the first point of that name whose type matches, with
    // MeasAnyType matching all types.
    EXPECT_EQ(data.GetMPointByNrAndType(QStringLiteral("dup"), MeasAnyType)->code, QStringLiteral("first"));
    EXPECT_EQ(data.GetMPointByNrAndType(QStringLiteral("dup"), MeasGpsPoint)->code, QStringLiteral("second"));
    // The "GPS" record measures the latest GNSS point of its name.
    const TMeasPoint* measured = data.GetLastMPointByNrAndType(QStringLiteral("dup"), MeasGpsPoint);
    EXPECT_EQ(measured->code, QStringLiteral("third"));
    // Base names are also cut to 20 characters, and fix names to 10.
    EXPECT_EQ(measured->baseName, QStringLiteral("base-name-longer-tha"));
    EXPECT_EQ(measured->fixName, QStringLiteral("fixed-and-"));
    // Only the last point named "dup" received the GPS data, so the earlier GNSS point keeps an
    // empty base name.
    EXPECT_TRUE(data.GetMPointByNrAndType(QStringLiteral("dup"), MeasGpsPoint)->baseName.isEmpty());
    EXPECT_EQ(data.GetMPointByNrAndType(QStringLiteral("dup"), MeasOther), nullptr);
    EXPECT_EQ(data.GetLastMPointByNrAndType(QStringLiteral("dup"), MeasOther), nullptr);
    // Look-up uses the stored, shortened name, so the full 26-letter name finds nothing.
    EXPECT_EQ(data.GetMPointByNrAndType(QStringLiteral("abcdefghijklmnopqrstuvwxyz"), MeasAnyType), nullptr);
}

// A controller writes a point measured twice as two PNT/GPS/QTY groups of the same name; a
// control point of the same name (not GNSS) may stand between them.
TEST_F(XpadTest, PointMeasuredTwiceKeepsEachMeasurementOnItsOwnRow)
{
    // LT and LN are radians: 0.8726646259971648 is 50° and 0.3665191429188092 is 21°, which appear
    // as LA50 and LN21 in the BP line.
    const QStringList raw = convert(lines({
        "JOB,NMtwice,DT2021-08-02",
        "PNT,NMB1,NO5544000,ET7431000,LT0.8726646259971648,LN0.3665191429188092,HT250.5,TPGPS_BASE",
        "PNT,NM17,CDslup,NO5544100.111,ET7431200.222,EL212.101,LT0.872680,LN0.366530,HT252.601,TPGPS_POINT",
        "GPS,PT17,BSB1,DT2021-08-02,US08:15:30,AH1.8",
        "QTY,EP5,GP8,GS6,BD2,PD1.7,PH0.012,PV0.021,FQFixed",
        "PNT,NM17,CDctrl,NO5544100.5,ET7431200.5,EL212.5,TPCONTROL",
        "PNT,NM17,CDslup,NO5544100.119,ET7431200.228,EL212.093,LT0.872680,LN0.366530,HT252.593,TPGPS_POINT",
        "GPS,PT17,BSB1,DT2021-08-02,US09:40:05,AH2.0",
        "QTY,EP10,GP9,GS7,BD0,PD2.3,PH0.009,PV0.016,FQFloat",
    }));
    // Each measurement gets its own AH/EP/GQ/GS group. The control point becomes an SP line in
    // file order between them. The base is written once. The first group's SV is 8 + 6 + 2 = 16
    // and the second's is 9 + 7 + 0 = 16. NE is taken from EP. FQFixed gives GM10 and FQFloat
    // gives GM0.
    const QStringList expected = lines({
        "JB,NMtwice,DT08-02-2021",
        "CS,CO3,ZGPolska,ZN,DNWGS84",
        "VA,PV3,GN",
        "RG,BT10:15:30",
        "BP,PNB1,LA50.0000000000000,LN21.0000000000000,HT250.500,SG0",
        "AH,DCROVER,MA1.8000",
        "EP,TM10:15:30,LA50.0003171115716,LN21.0002239433748,HT252.601,RH0.012000,RV0.021000,DH,DV,GM10,CL1",
        "GQ,DCROVER,SV16,PD1.700000,NE5",
        "GS,PN17,N 5544100.111,E 7431200.222,EL212.101,--slup",
        "SP,PN17,N 5544100.500,E 7431200.500,EL212.500,--ctrl",
        "AH,DCROVER,MA2.0000",
        "EP,TM11:40:05,LA50.0003171115716,LN21.0002239433748,HT252.593,RH0.009000,RV0.016000,DH,DV,GM0,CL1",
        "GQ,DCROVER,SV16,PD2.300000,NE10",
        "GS,PN17,N 5544100.119,E 7431200.228,EL212.093,--slup",
    });
    EXPECT_EQ(raw, expected);
}

TEST_F(XpadTest, MissingBaseIsNotLookedForAgain)
{
    // Base X is declared after the first measurement that names it.
    const QStringList raw = convert(lines({
        "PNT,NMp1,TPGPS_POINT", "GPS,PTp1,BSX,DT2019-05-14,US10:00:00,AH1",
        "PNT,NMX,TPGPS_BASE",   // appears after p1 but exists when the lines are written
        "PNT,NMp2,TPGPS_POINT", "GPS,PTp2,BSX,DT2019-05-14,US11:00:00,AH1",
    }));
    // The base is found for p1 (all points are read before writing) and not repeated for p2.
    EXPECT_EQ(raw.filter(QStringLiteral("BP,PN")).size(), 1);
    // Base Y is never declared, so no BP line is written. The AH line appears once because both
    // measurements use antenna height 1.
    const QStringList noBase = convert(lines({
        "PNT,NMp1,TPGPS_POINT", "GPS,PTp1,BSY,DT2019-05-14,US10:00:00,AH1",
        "PNT,NMp2,TPGPS_POINT", "GPS,PTp2,BSY,DT2019-05-14,US11:00:00,AH1",
    }));
    EXPECT_TRUE(noBase.filter(QStringLiteral("BP,PN")).isEmpty());
    EXPECT_EQ(noBase.filter(QStringLiteral("AH,")).size(), 1);
}

TEST_F(XpadTest, UnreadableFileAndHostileContent)
{
    TMeasData data;
    QString error;
    EXPECT_FALSE(data.ReadFileXpad(QStringLiteral("/nonexistent/job.raw"), &error));
    // The error text names the path that could not be opened.
    EXPECT_TRUE(error.contains(QStringLiteral("/nonexistent/job.raw")));

    // A name containing a NUL character, and numbers far outside the double range, must not stop
    // reading. convert still expects success.
    const QString nul = QStringLiteral("PNT,NMa") + QChar(0) + QStringLiteral("b,NO1e999,ET-1e999,LT1e400,TPGPS_POINT");
    const QStringList raw = convert({nul, QStringLiteral("GPS,PTa"), QStringLiteral("GPS"), QStringLiteral("PN"),
                                     QStringLiteral("QTY,PH1e300,PV-1e300,PD1e999"), QStringLiteral(""),
                                     QStringLiteral("PNT"), QStringLiteral("JOB,")});
    // Empty, bare and truncated records add nothing that fails, and the output stays at eight
    // lines, including a keyed line with an empty name and zero coordinates.
    ASSERT_EQ(raw.size(), 8);
    EXPECT_TRUE(raw.contains(QStringLiteral("SP,PN,N 0.000,E 0.000,EL0.000,--")));
}

TEST_F(XpadTest, ManyPointsConvertInOnePass)
{
    // 60000 measured points, each looked up by name: a linear look-up per record would take
    // minutes here.
    QStringList job{QStringLiteral("JOB,NMbig,DT2020-06-01"), QStringLiteral("PNT,NMbase,TPGPS_BASE")};
    const int n = 60000;
    for (int i = 0; i < n; ++i) {
        job << QStringLiteral("PNT,NM%1,NO%1,TPGPS_POINT").arg(i)
            << QStringLiteral("GPS,PT%1,BSbase,DT2020-06-01,US12:00:00,AH1.5").arg(i) << QStringLiteral("QTY,EP1");
    }
    const QStringList raw = convert(job);
    // The count is 3 header lines, then RG and BP for the single base, then one AH (the height 1.5
    // never changes), then EP, GQ and GS for each point.
    EXPECT_EQ(raw.size(), 3 + 2 + 1 + 3 * n);
    // The last point's NO value is written as N with three decimals, and the missing ET and EL
    // become 0.000.
    EXPECT_EQ(raw.last(), QStringLiteral("GS,PN%1,N %1.000,E 0.000,EL0.000,--").arg(n - 1));
}

// Records are read from the file's bytes: names in Polish letters must come out whole, cut at
// the limits counted in characters, and find their point and base, whichever encoding the
// file was written in.
TEST_F(XpadTest, NonAsciiTextsInEitherEncoding)
{
    // The point's name has 21 letters and is cut to 20. The GPS record uses that 20-letter form
    // and still finds the point. LCS supplies ZN, and ".gfd" is removed from the job name.
    const QString job = QString::fromUtf8(
        "JOB,NM\u0141\u00f3d\u017a.gfd,DT2019-05-14\n"
        "LCS,NMUk\u0142ad 2000/7\n"
        "PNT,NMBaza \u015awi\u0119tokrzyska,NO5544000,ET7431000,LT0.8726646259971648,LN0.3665191429188092,"
        "HT250.5,TPGPS_BASE\n"
        // 21 letters and a 12-letter code: cut to 20 and 10
        "PNT,NM\u017b\u00f3\u0142\u0107-\u0105\u0119\u0107\u0142\u0144\u00f3\u015b\u017a\u017c"
        "\u0104\u0118\u0106\u0141\u0143\u00d3\u015a,CDd\u0105b-\u017c\u00f3\u0142ty-\u0105\u0119,"
        "NO5544100.123,ET7431200.456,EL212.345,LT0.872680,LN0.366530,HT252.678,TPGPS_POINT\n"
        "GPS,PT\u017b\u00f3\u0142\u0107-\u0105\u0119\u0107\u0142\u0144\u00f3\u015b\u017a\u017c"
        "\u0104\u0118\u0106\u0141\u0143\u00d3,BSBaza \u015awi\u0119tokrzyska,DT2019-05-14,US08:15:30,AH1.8\n"
        "QTY,EP5,GP8,GS6,BD2,PD1.7,PH0.012,PV0.021,FQfix-\u0105\u0119\n");
    const QStringList expected = lines({
        "JB,NM\u0141\u00f3d\u017a,DT05-14-2019",
        "CS,CO3,ZGPolska,ZNUk\u0142ad 2000/7,DNWGS84",
        "VA,PV3,GN",
        "RG,BT10:15:30",
        "BP,PNBaza \u015awi\u0119tokrzyska,LA50.0000000000000,LN21.0000000000000,HT250.500,SG0",
        "AH,DCROVER,MA1.8000",
        "EP,TM10:15:30,LA50.0003171115716,LN21.0002239433748,HT252.678,RH0.012000,RV0.021000,DH,DV,GM10,CL1",
        "GQ,DCROVER,SV16,PD1.700000,NE5",
        "GS,PN\u017b\u00f3\u0142\u0107-\u0105\u0119\u0107\u0142\u0144\u00f3\u015b\u017a\u017c"
        "\u0104\u0118\u0106\u0141\u0143\u00d3,N 5544100.123,E 7431200.456,EL212.345,--d\u0105b-\u017c\u00f3\u0142ty-",
    });
    QStringEncoder windows1250("windows-1250");
    // The encoder must exist on the platform, or the windows-1250 case cannot be built.
    ASSERT_TRUE(windows1250.isValid());
    const struct {
        const char* encoding;
        QByteArray bytes;
    } cases[] = {
        {"UTF-8", job.toUtf8()},
        {"windows-1250", windows1250.encode(job)},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const auto& c : cases) {
        // Both encodings write to the same path, so each case overwrites the previous file.
        const QString path = dir.filePath(QStringLiteral("job.raw"));
        ASSERT_TRUE(testsupport::WriteTestFile(path, c.bytes));
        TMeasData data;
        QString error;
        ASSERT_TRUE(data.ReadFileXpad(path, &error)) << c.encoding << ": " << error.toStdString();
        QStringList raw;
        data.GenerateTdsRawLines(raw);
        EXPECT_EQ(raw, expected) << c.encoding;
    }
}
