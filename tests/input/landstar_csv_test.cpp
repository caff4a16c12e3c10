#include "input/landstar_csv.h"

#include "common/files.h"
#include "geodesy/coordinate_systems.h"
#include "report/report.h"

#include "input/qt_printing.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

using namespace trelvio;

namespace {

// A grid of "2000/6" for 5.0e6 < x < 6.0e6 and 6.0e6 < y < 7.0e6, nothing elsewhere, with a
// latitude/longitude rule simple enough to state the expected angle texts.
class FakeSystems : public LandstarSystems {
public:
    QStringList calls;
    bool failRecognition = false;
    bool failCode = false;

    bool prepare(QString&) override
    {
        calls << QStringLiteral("prepare");
        return true;
    }
    bool recognize(double x, double y, QString& name, QString& error) override
    {
        calls << QStringLiteral("recognize");
        if (failRecognition) {
            error = QStringLiteral("cannot read /cat/proj.txt");
            return false;
        }
        name = x > 5.0e6 && x < 6.0e6 && y > 6.0e6 && y < 7.0e6 ? QStringLiteral("2000/6") : QString();
        return true;
    }
    bool selectSource(const QString& name) override
    {
        calls << QStringLiteral("select ") + name;
        return true;
    }
    void gridToWgs84(double x, double y, double, double& lat, double& lon) override
    {
        lat = x / 100000.0;
        lon = y / 100000.0;
    }
    bool systemCode(const QString& name, QString& code, QString& error) override
    {
        calls << QStringLiteral("code ") + name;
        if (failCode) {
            error = QStringLiteral("cannot read /cat/proj.txt");
            return false;
        }
        code = name == QLatin1String("2000/6") ? QStringLiteral("2177") : QString();
        return true;
    }
};

QStringList convert(const QStringList& source, FakeSystems& sys)
{
    QStringList raw{QStringLiteral("stale line")};
    QString error;
    EXPECT_TRUE(ConvertLandstarCsv(source, raw, &error, &sys)) << error.toStdString();
    return raw;
}

QStringList convert(const QStringList& source)
{
    FakeSystems sys;
    return convert(source, sys);
}

QStringList lines(std::initializer_list<const char*> list)
{
    QStringList out;
    for (const char* l : list)
        out << QString::fromUtf8(l);
    return out;
}

QStringList withTag(const QStringList& raw, const QString& tag)
{
    QStringList out;
    for (const QString& l : raw)
        if (l.startsWith(tag))
            out << l;
    return out;
}

} // namespace

TEST(LandstarCsv, FixtureGivesRecordsInOrderWithSystemRecordFirst)
{
    QStringList source;
    ASSERT_TRUE(ReadTextLines(QStringLiteral(TRELVIO_TEST_DATA "/input/landstar.csv"), source));
    FakeSystems sys;
    const QStringList raw = convert(source, sys);
    const QStringList expected = lines({
        "CS,CO3,ZGEPSG:2177,ZN2000/6,DNWGS84",
        // P1 starts a base
        "JB,DT05-14-2019",
        "AH,DCROVER,MA1.800",
        "RG,EM12",
        "EP,TM10:23:05",
        "BP,PNBase:P1,LA58.0000000000000,LN65.0000000000000,HT134.12000000,E 6500000.000,N 5800000.000",
        "EP,TM10:23:05,LA52.20036531272,LN18.00105633903,HT135.120,RN0.008,RE0.009,RV0.015,GM10",
        "GQ,SV12,PD1.6,NE5",
        "GS,PNP1,N 5800100.000,E 6500200.000,EL101.500,--kerb",
        // P2: its base lies exactly 0.02 from P1's, so it is the same base
        "JB,DT05-14-2019",
        "AH,DCROVER,MA1.800",
        "RG,EM12",
        "EP,TM10:25:00,LA52.20068884780,LN18.00158454066,HT135.620,RN0.009,RE0.010,RV0.016,GM10",
        "GQ,SV11,PD1.7,NE5",
        "GS,PNP2,N 5800200.000,E 6500300.000,EL102.000,--fence\t old",
        // P3: a new base; the mask 13.5 rounds to even; "?" is an empty code
        "JB,DT05-14-2019",
        "AH,DCROVER,MA2.000",
        "RG,EM14",
        "EP,TM11:02:10",
        "BP,PNBase:P3,LA58.0524000000000,LN65.0524000000000,HT134.12000000,E 6509000.000,N 5809000.000",
        "EP,TM11:02:10,LA52.25236378606,LN18.08492312171,HT136.620,RN0.012,RE0.013,RV0.020,GM0",
        "GQ,SV9,PD2.1,NE3",
        "GS,PNP3,N 5810000.000,E 6510000.000,EL103.000,--",
    });
    EXPECT_EQ(raw, expected);
    // Recognition runs once, on the first qualifying row, and selects what it found.
    EXPECT_EQ(sys.calls, lines({"prepare", "recognize", "select 2000/6", "code 2000/6"}));
    EXPECT_EQ(source.size(), 4);
}

TEST(LandstarCsv, EmptyAndHeaderOnly)
{
    EXPECT_TRUE(convert({}).isEmpty());
    EXPECT_EQ(convert({QStringLiteral("Name,X,Y")}), lines({"CS,CO3,ZGEPSG:,ZN,DNWGS84"}));
    // Rows too short for the header, and the header's own trailing blank line, are skipped.
    EXPECT_EQ(convert(lines({"Name,X,Y", "P1,5", ""})), lines({"CS,CO3,ZGEPSG:,ZN,DNWGS84"}));
}

TEST(LandstarCsv, FieldSplitting)
{
    struct Case {
        const char* line;
        QStringList fields;
    };
    const Case cases[] = {
        {"a,b,c", lines({"a", "b", "c"})},
        {" a , b ", lines({" a ", " b "})},                       // blanks are kept
        {"a,,b", lines({"a", "b"})},                               // empty fields vanish
        {",a", lines({"a"})},
        {"\"x,y\",z", lines({"x\ty", "z"})},                       // quotes group, comma kept as tab
        {"\"say \"\"hi\"\"\",z", lines({"say hi", "z"})},           // quotes dropped, never nested
        {"a|b", lines({"a", "b"})},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitLandstarFields(QString::fromUtf8(c.line)), c.fields) << c.line;

    QStringList sixty;
    for (int i = 1; i <= 60; ++i)
        sixty << QString::number(i);
    const QStringList cut = SplitLandstarFields(sixty.join(QLatin1Char(',')));
    ASSERT_EQ(cut.size(), 40);
    EXPECT_EQ(cut.last(), QStringLiteral("40"));

    const QString withNul = QStringLiteral("a") + QChar(0) + QStringLiteral("b,c");
    EXPECT_EQ(SplitLandstarFields(withNul), lines({"a", "b", "c"}));
}

TEST(LandstarCsv, RowValues)
{
    struct Case {
        const char* header;
        const char* row;
        const char* tag;
        const char* expected;  // the first line with that tag, "" for none
    };
    const Case cases[] = {
        // satellites
        {"Name,(Number Of Satellite)GPS/GLONASS", "P,8\\6", "GQ", "GQ,SV14,PD,NE"},
        {"Name,(Number Of Satellite)GPS/GLONASS", "P,\\6", "GQ", "GQ,SV\\6,PD,NE"},
        {"Name,(Number Of Satellite)GPS/GLONASS", "P,x\\6", "GQ", "GQ,SV6,PD,NE"},
        {"Name,(Number Of Satellite)GPS/GLONASS", "P,99999999999\\6", "GQ", "GQ,SV6,PD,NE"},
        {"Name,Satellites used\\Satellites Tracked", "P,12\\15", "GQ", "GQ,SV12,PD,NE"},
        {"Name,Satellites used\\Satellites Tracked,(Number Of Satellite)GPS/GLONASS", "P,12\\15,8\\6", "GQ",
         "GQ,SV12,PD,NE"},
        {"Name,PDOP", "P,?", "GQ", "GQ,SV,PD,NE"},
        // elevation mask: whole degrees, ties to even
        {"Name,Elevation mask", "P,12.5", "RG", "RG,EM12"},
        {"Name,Elevation mask", "P,13.5", "RG", "RG,EM14"},
        {"Name,Elevation mask", "P,?", "RG", "RG,EM0"},
        {"Name,Elevation mask", "P,1e20", "RG", "RG,EM100000000000000000000"},
        {"Name", "P", "RG", ""},
        // time stamps
        {"Name,Time", "P,2019Y05M14D10H23M05S", "JB", "JB,DT05-14-2019"},
        {"Name,Time", "P,2019Y05M14D10H23M05S", "EP", "EP,TM10:23:05,LA,LN,HT,RH,RV,GM0"},
        {"Name,Time", "P,14D10H", "JB", ""},
        {"Name,Time", "P,14D10H", "EP", "EP,TM,LA,LN,HT,RH,RV,GM0"},
        // precisions: the two per-axis columns together, else RMS
        {"Name,RMS,X precision", "P,0.03,0.01", "EP", "EP,TM,LA,LN,HT,RH0.03,RV,GM0"},
        {"Name,RMS,X precision,Y precision", "P,0.03,0.01,0.02", "EP", "EP,TM,LA,LN,HT,RN0.01,RE0.02,RV,GM0"},
        // solution
        {"Name,Ambiguity Solution Type", "P,fixed", "EP", "EP,TM,LA,LN,HT,RH,RV,GM10"},
        {"Name,Ambiguity Solution Type", "P,RTK float", "EP", "EP,TM,LA,LN,HT,RH,RV,GM0"},
        // header names are exact, but trimmed
        {"name, X ,Code", "P,1,c", "GS", "GS,PN,N 1,E ,EL,--c"},
        // antenna height text as written
        {"Name,Antenna Height", "P,1,80", "AH", "AH,DCROVER,MA1"},
    };
    for (const Case& c : cases) {
        const QStringList raw = convert({QString::fromUtf8(c.header), QString::fromUtf8(c.row)});
        const QStringList found = withTag(raw, QString::fromLatin1(c.tag));
        const QString got = found.isEmpty() ? QString() : found.first();
        EXPECT_EQ(got, QString::fromUtf8(c.expected)) << c.header << " / " << c.row;
    }
}

TEST(LandstarCsv, RecognitionWaitsForAQualifyingRowAndGivesUp)
{
    const char* header = "Name,X,Y,2BaseX,2BaseY";
    {
        // The first row is not a grid point; the second one names the system.
        FakeSystems sys;
        const QStringList raw = convert(lines({header, "A,5,5,1,1", "B,5800000,6500000,10,10"}), sys);
        EXPECT_EQ(raw.first(), QStringLiteral("CS,CO3,ZGEPSG:2177,ZN2000/6,DNWGS84"));
        EXPECT_EQ(withTag(raw, QStringLiteral("BP")).size(), 1);
        EXPECT_EQ(sys.calls.count(QStringLiteral("recognize")), 1);
    }
    {
        // No system holds the first grid point: "*", never tried again, no base records.
        FakeSystems sys;
        const QStringList raw = convert(lines({header, "A,100000,100000,1,1", "B,5800000,6500000,10,10"}), sys);
        EXPECT_EQ(raw.first(), QStringLiteral("CS,CO3,ZGEPSG:,ZN*,DNWGS84"));
        EXPECT_TRUE(withTag(raw, QStringLiteral("BP")).isEmpty());
        EXPECT_EQ(withTag(raw, QStringLiteral("GS")).size(), 2);
        EXPECT_EQ(sys.calls.count(QStringLiteral("recognize")), 1);
        EXPECT_FALSE(sys.calls.contains(QStringLiteral("code *")));
    }
}

TEST(LandstarCsv, BaseChangesOnlyBeyondTwoCentimetres)
{
    struct Case {
        const char* secondBaseX;  // the first row's base is at (5800000, 6500000)
        int baseRecords;
    };
    const Case cases[] = {{"100.000", 1}, {"100.020", 1}, {"99.980", 1}, {"100.021", 2}, {"?", 1}, {"", 1}};
    for (const Case& c : cases) {
        const QString second = QStringLiteral("B,5800100,6500100,%1,100").arg(QString::fromUtf8(c.secondBaseX));
        const QStringList raw = convert(
            {QStringLiteral("Name,X,Y,2BaseX,2BaseY,Height"), QStringLiteral("A,5800100,6500100,100,100,1"),
             second + QStringLiteral(",1")});
        EXPECT_EQ(withTag(raw, QStringLiteral("BP")).size(), c.baseRecords) << c.secondBaseX;
    }
}

TEST(LandstarCsv, CatalogueFailureStopsWithLinesSoFar)
{
    const QStringList source = lines({"Name,X,Y", "A,5,5", "B,5800000,6500000", "C,5800000,6500000"});
    {
        FakeSystems sys;
        sys.failRecognition = true;
        QStringList raw;
        QString error;
        EXPECT_FALSE(ConvertLandstarCsv(source, raw, &error, &sys));
        EXPECT_EQ(error, QStringLiteral("cannot read /cat/proj.txt"));
        // Row A was converted before the failing row B.
        EXPECT_EQ(withTag(raw, QStringLiteral("GS")), lines({"GS,PNA,N 5,E 5,EL,--"}));
        EXPECT_TRUE(withTag(raw, QStringLiteral("CS")).isEmpty());
    }
    {
        FakeSystems sys;
        sys.failCode = true;
        QStringList raw;
        QString error;
        EXPECT_FALSE(ConvertLandstarCsv(source, raw, &error, &sys));
        EXPECT_EQ(withTag(raw, QStringLiteral("GS")).size(), 3);
    }
}

TEST(LandstarCsv, HostileRowsDoNotBreakConversion)
{
    QString nul = QStringLiteral("P") + QChar(0) + QStringLiteral("Q,1e999,-1e999,\"unterminated");
    const QStringList raw = convert({QStringLiteral("Name,X,Y,2BaseX,2BaseY,Height,Code,Time"), nul,
                                     QStringLiteral("\"\"\"\"\"\""), QStringLiteral("D,D,D,D,D,D,D,DDDDDDDDDD"),
                                     QStringLiteral("x,5800000,6500000,1e308,-1e308,1e308,c,YYYYYYMD")});
    ASSERT_FALSE(raw.isEmpty());
    EXPECT_TRUE(raw.first().startsWith(QStringLiteral("CS,CO3,")));
    for (const QString& l : raw)
        EXPECT_FALSE(l.isEmpty());
}

// A base synthesised in a Krasowski-datum system is written on the WGS 84 datum its file
// declares. The program's own coordinate module runs here, on a catalogue of the two systems.
// References: PROJ 9.1.1
//   exact: cct -d 12 with +inv of the system's projection (EPSG:3120 sterea, EPSG:3334 tmerc,
//          ellps=krass), cart krass, the module's published 1942 -> ETRF2000 set as a helmert
//          step (x=33.4297 y=-146.5746 z=-76.2865 rx=-0.35867 ry=-0.052834 rz=0.84354
//          s=-0.84078, position vector), inv cart GRS80; at the base's WGS 84 height.
//   epsg:  cs2cs -d 12 EPSG:3120|EPSG:3334 EPSG:9702, PROJ's own choice "Pulkovo 1942(58) to
//          ETRS89 (1)", whose parameters are published to 0.1 m, hence the looser tolerance.
TEST(LandstarCsv, KrasowskiBaseIsWrittenOnWgs84)
{
    struct Case {
        const char* system;
        const char* row;   // base = X - 2BaseX, Y - 2BaseY; WGS height 84Height - 2BaseH
        double exactLat, exactLon;
        double epsgLat, epsgLon;
        const char* height;    // the base record's height
    };
    const Case cases[] = {
        {"1965/1", "R1,5520100.000,4630200.000,260.000,kerb,N51.1020000,E20.9840000,301.500,0.015,0.010,1.6,5,"
                   "12\\15,Fixed,2021Y08M02D10H23M05S,1.800,100.000,200.000,1.500",
         51.101185203112, 20.981610886886, 51.101185394589, 20.981610953614, ",HT300.00000000,"},
        {"1942/21(6)", "R1,6050100.000,4500200.000,60.000,kerb,N54.5760000,E21.0010000,101.500,0.015,0.010,1.6,5,"
                       "12\\15,Fixed,2021Y08M02D10H23M05S,1.800,100.000,200.000,1.500",
         54.574530407516, 20.998070366323, 54.574530616858, 20.998070434571, ",HT100.00000000,"},
    };
    QTemporaryDir catalogue;
    QFile proj(catalogue.filePath(QStringLiteral("proj.txt")));
    ASSERT_TRUE(proj.open(QIODevice::WriteOnly));
    proj.write("1965/1      5280000 4400000 5670000 4870000 3120\n"
               "1942/21(6)  5420000 4270000 6100000 4740000 3334\n");
    proj.close();
    for (const Case& c : cases) {
        ResetGeodesy();
        Geodesy().ProjectionFolder = catalogue.path();
        const QStringList source = {
            QStringLiteral("Name,X,Y,Height,Code,84Lat,84Lon,84Height,Height precision,RMS,PDOP,Number Of Epoch,"
                           "Satellites used\\Satellites Tracked,Ambiguity Solution Type,Time,Antenna Height,"
                           "2BaseX,2BaseY,2BaseH"),
            QString::fromUtf8(c.row)};
        QStringList raw;
        QString error;
        ASSERT_TRUE(ConvertLandstarCsv(source, raw, &error)) << error.toStdString();
        EXPECT_TRUE(raw.first().contains(QStringLiteral(",ZN") + QString::fromUtf8(c.system) + QStringLiteral(",DNWGS84")))
            << raw.first().toStdString();
        const QStringList bases = withTag(raw, QStringLiteral("BP"));
        ASSERT_EQ(bases.size(), 1) << c.system;
        const QString lat = bases.first().section(QLatin1Char(','), 2, 2).mid(2);
        const QString lon = bases.first().section(QLatin1Char(','), 3, 3).mid(2);
        const double la = static_cast<double>(DmsTextToDeg(lat));
        const double lo = static_cast<double>(DmsTextToDeg(lon));
        EXPECT_NEAR(la, c.exactLat, 1e-8) << c.system;   // about 1 mm
        EXPECT_NEAR(lo, c.exactLon, 1e-8) << c.system;
        EXPECT_NEAR(la, c.epsgLat, 5e-7) << c.system;    // about 5 cm
        EXPECT_NEAR(lo, c.epsgLon, 5e-7) << c.system;
        EXPECT_TRUE(bases.first().contains(QString::fromUtf8(c.height))) << bases.first().toStdString();
    }
    ResetGeodesy();
}

// Each RW5 line names the CSV line it came from; a row too short to convert gives none.
TEST(LandstarCsv, LineNumbersOfConvertedLines)
{
    const QStringList source = lines({"Name,X,Y,Height,Code,Time",
                                      "P1,5800100.000,6500200.000,101.500,kerb,2019Y05M14D10H23M05S",
                                      "short,row",
                                      "P2,5800200.000,6500300.000,102.000,fence,2019Y05M14D10H25M00S"});
    FakeSystems sys;
    QStringList raw;
    std::vector<int> numbers{99};
    ASSERT_TRUE(ConvertLandstarCsv(source, raw, nullptr, &sys, &numbers));
    ASSERT_EQ(numbers.size(), static_cast<size_t>(raw.size()));
    ASSERT_EQ(raw.size(), 11);   // CS, then JB AH EP GQ GS for each row
    EXPECT_TRUE(raw[0].startsWith(QStringLiteral("CS,")));
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 2, 2, 2, 2, 4, 4, 4, 4, 4}));
}
