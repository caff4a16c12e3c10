/*
 * Tests for the job setup part of the report body. Each case either runs raw lines through the
 * setup_test helpers and compares the printed lines, or calls one handler (HandleDT,
 * HandleJobComment, EmitDateLine) directly on a fresh TZidUduReport, BodyState and WalkPosition
 * and checks what it leaves in the state and in ReportSL. Golden fixtures pin the whole text and
 * HTML output. The smaller cases pin single rules: repeated records print once, switched-off
 * options silence their sections, and values are read from controller comments.
 */
#include "setup_helpers.h"

#include "report/body_state.h"
#include "report/body_steps.h"
#include "report/job_setup.h"
#include "report/report.h"

#include <gtest/gtest.h>

namespace trelvio {
namespace {

using setup_test::ExpectSameLines;
using setup_test::FixtureLines;
using setup_test::GenerateLines;
using setup_test::Lines;

TEST(JobSetupReport, GoldenTextAndHtml)
{
    // The same raw lines feed both modes, so the text and HTML goldens describe one job.
    const QStringList raw = FixtureLines("setup.rw5");
    ExpectSameLines(GenerateLines(raw, false), FixtureLines("setup.txt"));
    ExpectSameLines(GenerateLines(raw, true), FixtureLines("setup.html"));
}

TEST(JobSetupReport, RepeatedRecordsPrintOnceAndChangedOnesAgain)
{
    const char* full = "PJ,TP2062,LA0.0,LN19.0,N -5300000,E 500000,SC0.9993";
    const char* noNorthing = "PJ,TP2062,LA0.0,LN19.0,E 500000,SC0.9993";
    // Trace: the first full line prints and the second matches it. The first noNorthing prints
    // nothing but becomes the remembered line, and the second matches that. The last full line
    // then differs from what is remembered and prints again, which makes two blocks.
    const QStringList report = GenerateLines(Lines({full, full, noNorthing, noNorthing, full}));
    // The line without "N " prints nothing but still replaces the remembered line.
    EXPECT_EQ(report.count(QStringLiteral("Odwzorowanie: Transverse Mercator")), 2) << report.join('\n').toStdString();
    // The two printed blocks come to thirteen lines in all, split as the sum shows.
    EXPECT_EQ(report.size(), 6 + 7);
}

TEST(JobSetupReport, ProjectionNames)
{
    struct Case { const char* tp; const char* name; };
    // Only the listed codes have names. 2061 and 2070 give an empty name, as do an empty,
    // non-numeric or fractional code.
    for (const Case& c : {Case{"2049", "Albers Equal Area Conic"}, Case{"2060", "RD Stereographic"},
                          Case{"2061", ""}, Case{"2062", "Transverse Mercator"}, Case{"2069", "Grid"},
                          Case{"2070", ""}, Case{"", ""}, Case{"20x", ""}, Case{"2062.5", ""}})
        EXPECT_EQ(ProjectionName(QLatin1String(c.tp)).toStdString(), c.name) << c.tp;
    // An unreadable code gives an empty name; the rest of the report is still produced.
    const QStringList report = GenerateLines(Lines({"PJ,TPabc,LA0.0,LN19.0,N 0,E 500000", "ES,EMGRS80"}));
    // Asserted first so the indexing below cannot run past a short report.
    ASSERT_GE(report.size(), 2);
    // The label still prints, with nothing after it.
    EXPECT_EQ(report[0], QStringLiteral("Odwzorowanie: "));
    EXPECT_EQ(report.last(), QStringLiteral("Elipsoida: GRS80"));
}

// skipWgs sets CheckBoxDTnowgs, printed says whether HandleDT added anything to ReportSL, and
// wgs84 is the expected state.job.wgs84Datum.
struct DtCase {
    const char* line;
    bool skipWgs;
    bool printed;
    bool wgs84;
};

TEST(JobSetupReport, DatumTransformationAndWgs84Flag)
{
    // DA517 sets the WGS84 flag and prints only when the skip option is off. DA513 and DA516
    // always print and clear the flag. An unreadable DA, or no DA at all, prints nothing and
    // leaves the flag set.
    for (const DtCase& c : {DtCase{"DT,DA517,RD6378137", true, false, true},
                            DtCase{"DT,DA517,RD6378137", false, true, true},
                            DtCase{"DT,DA513,RD6377397.155,IF299.15,LX570", true, true, false},
                            DtCase{"DT,DA516", true, true, false},
                            DtCase{"DT,DAxyz", true, false, true},
                            DtCase{"DT,RD6378137", true, false, true}}) {
        // A new report and state for each case, so neither the flag nor earlier output carries
        // over.
        TZidUduReport report;
        report.Options.CheckBoxDTnowgs = c.skipWgs;
        BodyState state;
        WalkPosition pos;
        pos.line = QLatin1String(c.line);
        pos.tag = QStringLiteral("DT");
        HandleDT(report, state, pos);
        EXPECT_EQ(state.job.wgs84Datum, c.wgs84) << c.line;
        EXPECT_EQ(!report.ReportSL.isEmpty(), c.printed) << c.line;
    }
    const QStringList report = GenerateLines(Lines({"DT,DA513,RD6377397.155,IF299.15,LX570"}));
    // Fields missing from the DT line still print their labels with empty values.
    ExpectSameLines(report, Lines({"Transformacja (Datum)", " Typ transformacji: Mołodeński", " Półoś główna: 6377397.155",
                                   " Spłaszczenie: 299.15", " Rotacja X: ", " Rotacja Y: ", " Rotacja Z: ",
                                   " Translacja X: 570", " Translacja Y: ", " Translacja Z: ", " Skala (ppm): "}));
}

TEST(JobSetupReport, HorizontalAndVerticalAdjustment)
{
    struct Case { const char* line; QStringList expected; };
    // An empty expectation means the line prints nothing. Of the HA lines only the SC0.9996 one
    // prints. VA prints for PV2 and PV3 but not PV4. CS prints only when a zone (ZN) is given.
    const Case cases[] = {
        {"HA,SF1,E 0,N 0,TE0.000,TH0", {}},
        {"HA,SC1.0,E 0,N 0,TE0,TH0,RT0.5", {}},
        {"HA,E 10,N 20", {}},
        {"HA,SC0.9996,E 0,N 0,TE0,TH0,RT0",
         Lines({"Wyrównanie poziome", " Punkt główny E: 0", " Punkt główny N: 0", " Przesunięcie E: 0",
                " Przesunięcie N: 0", " Rotacja: 0", " Współczynnik zm. skali: 0.9996"})},
        {"VA,PV4", {}},
        {"VA,PV2,GNgeoid.ggf,N 0,E 0,SA0,SO0,LZ0",
         Lines({"Wyrównanie pionowe", " Rodzaj wyrównania: model geoidy", " Plik geoidy: geoid.ggf"})},
        {"VA,PV3,LZ0.1",
         Lines({"Wyrównanie pionowe", " Rodzaj wyrównania: kombinowany", " Punkt główny E: ", " Punkt główny N: ",
                " Pochylenie E: ", " Pochylenie N: ", " Stała wyr.: 0.1"})},
        {"CS,ZGPL2000", {}},
        {"CS,ZGPL2000,ZN7", Lines({"System Współrzędnych", " System: PL2000", " Strefa: 7"})},
    };
    for (const Case& c : cases) {
        // Labels any failure with the raw line of that case.
        SCOPED_TRACE(c.line);
        ExpectSameLines(GenerateLines(Lines({c.line})), c.expected);
    }
}

TEST(JobSetupReport, OptionsOffSilenceTheirSections)
{
    TZidUduReport report;
    // Every section option tested here is switched off at once.
    report.Options.CheckBoxES = report.Options.CheckBoxPJ = report.Options.CheckBoxDT = false;
    report.Options.CheckBoxHA = report.Options.CheckBoxVA = report.Options.CheckBoxCS = false;
    report.Options.CheckBoxEQ = false;
    const QStringList raw = Lines({"ES,EMGRS80", "PJ,TP2062,LA0.0,LN19.0,N 0,E 500000", "DT,DA513",
                                   "HA,SF0.9,E 1", "VA,PV1,LZ1", "CS,ZN7", "EQ,RS1,RXR", "--Antenna: X,L10.1"});
    // Not one line is printed, the antenna comment included.
    EXPECT_TRUE(GenerateLines(report, raw, false).isEmpty());
}

TEST(JobSetupReport, ReceiverBlockAntennaHeightAndOffsets)
{
    // The RX height goes to the next EQ only; the L1 offset is the VO text before "*".
    const QStringList report = GenerateLines(Lines({"RX,RA1.8", "EQ,RS77,RXTrimble R10,VO0.065*0.07,ATR10,HO0",
                                                    "EQ,RS77,RXother", "EQ,RS78,RXR12"}));
    // 1.735 is the RX height 1.8 minus the 0.065 L1 offset. The second EQ with serial 77 adds
    // nothing. The block for serial 78 has no height line, since the RX height was used by the
    // first EQ.
    ExpectSameLines(report, Lines({"Odbiornik GPS", " Typ odbiornika: Trimble R10", " Numer seryjny odbiornika: 77",
                                   " Typ anteny: R10", " Wysokość anteny: 1.735", " Przesunięcie L1: 0.065", "",
                                   "Odbiornik GPS", " Typ odbiornika: R12", " Numer seryjny odbiornika: 78",
                                   " Typ anteny: "}));
}

TEST(JobSetupReport, AntennaCommentOffsetsInMillimetres)
{
    BodyState state;
    TZidUduReport report;
    WalkPosition pos;
    pos.tag = QStringLiteral("--");
    pos.line = QStringLiteral("--wersja programu: 4.1");
    HandleJobComment(report, state, pos);
    // The version comment is turned into a software name with the "Survey Pro" prefix.
    EXPECT_EQ(state.job.softwareName, QStringLiteral("Survey Pro 4.1"));
    // The first word in the brackets is the antenna type. The L1 value is in millimetres: 62.5
    // becomes 0.0625 m and prints as 0.062 with three decimals. NGS_L2 gives 0.064 the same way.
    pos.line = QStringLiteral("--Antenna: [HXCGPS400 NONE],L162.5,NGS_L264.0");
    HandleJobComment(report, state, pos);
    EXPECT_EQ(state.job.antennaType, QStringLiteral("HXCGPS400"));
    EXPECT_DOUBLE_EQ(state.job.l1OffsetValue(), 0.0625);
    ExpectSameLines(report.ReportSL.toStringList(), Lines({"Odbiornik GPS", " Typ anteny: HXCGPS400", " Przesunięcie L1: 0.062",
                                            " Przesunięcie L2: 0.064", " Nazwa oprogramowania wewnętrznego: Survey Pro 4.1"}));
    // The same antenna again prints nothing.
    HandleJobComment(report, state, pos);
    // Still the five lines above.
    EXPECT_EQ(report.ReportSL.size(), 5);
}

TEST(JobSetupReport, CorrectionStreamAndTemplatePlaceholders)
{
    TZidUduReport report;
    // $REPORT, $EUPOS_INFO and $RT are filled from what the body collected.
    report.MemoReportTemplate = Lines({"$REPORT", "$EUPOS_INFO", "Pomiar $RT?"});
    const QStringList lines = GenerateLines(report, Lines({"--RTK Method: RTCM 3.1, Network: ABC_VRS",
                                                            "--RTK Method: RTCM 3.1, Network: ABC_VRS",
                                                            "--RTK Method: CMR+"}), false);
    // The repeated RTK comment prints once. The ABC_VRS network marks the corrections as RTN,
    // which $RT becomes in the last template line.
    ExpectSameLines(lines, Lines({"Format poprawek: RTCM 3.1", "Strumień poprawek: ABC_VRS", "Format poprawek: CMR+",
                                  "Typ wykorzystanych poprawek: RTK sieciowe (RTN)",
                                  "Wykorzystywany strumień poprawek: ABC_VRS", "Pomiar RTN"}));
    EXPECT_EQ(report.rplineoffset, 2);
}

TEST(JobSetupReport, StreamNameFromQuotedText)
{
    struct Case { const char* line; const char* stream; };
    for (const Case& c : {Case{"--Mount point 'KRAK_VRS3' connected", "KRAK_VRS3"},
                          Case{"--Mount 'FKP' ok", "FKP"},
                          Case{"--Mount 'Q' 'VRS' ok", ""},     // second quote too close to the first
                          Case{"--Mount 'NEAREST' ok", ""},
                          Case{"--Mount 'MAC_X", ""}}) {
        // Fresh state and report for each case, so a stream found earlier cannot leak into the
        // next.
        BodyState state;
        TZidUduReport report;
        WalkPosition pos;
        pos.tag = QStringLiteral("--");
        pos.line = QLatin1String(c.line);
        HandleJobComment(report, state, pos);
        EXPECT_EQ(state.job.correctionStream.toStdString(), c.stream) << c.line;
        // The stream must match both in the body state and through the report's own accessor.
        EXPECT_EQ(report.CorrectionStreamName().toStdString(), c.stream) << c.line;
    }
}

// The geoid file comes from the Polish controllers' comment as from the English one.
TEST(JobSetupReport, GeoidFileFromPolishAndEnglishComments)
{
    const QStringList lines = GenerateLines(Lines({"--Plik odstepów geoidy: PL-geoid-2011.gsf",
                                                   "--Geoid Separation File: \\Geoids\\g2.gsf"}));
    EXPECT_TRUE(lines.contains(QStringLiteral("Plik geoidy: PL-geoid-2011.gsf"))) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Plik geoidy: \\Geoids\\g2.gsf"))) << lines.join('\n').toStdString();
}

TEST(JobSetupReport, RtkCommentWithoutNetworkKeepsTheStream)
{
    // An RTK comment with no Network part keeps the stream taken from the mount comment earlier.
    const QStringList lines = GenerateLines(Lines({"--Mount 'ABC_MAC' connected", "--RTK Method: RTCM3", "EQ,RS5,RXR"}));
    EXPECT_TRUE(lines.contains(QStringLiteral(" Strumień poprawek: ABC_MAC"))) << lines.join('\n').toStdString();
}

TEST(JobSetupReport, IsNetworkStream)
{
    struct Case { const char* name; bool network; };
    // A VRS or MAC marker joined by an underscore, before or after, makes a network stream. A bare
    // marker, no marker or an empty name does not.
    for (const Case& c : {Case{"ABC_VRS", true}, Case{"VRS_3G", true}, Case{"NAWGEO_MAC", true}, Case{"MAC_X", true},
                          Case{"VRS", false}, Case{"KRAK", false}, Case{"NTRIP RTCM3_GNSS", false}, Case{"", false}})
        EXPECT_EQ(IsNetworkStream(QLatin1String(c.name)), c.network) << c.name;
}

TEST(JobSetupReport, DateLines)
{
    // Repeated and comment dates print once; with the per-point date column only the first prints.
    const QStringList raw = Lines({"JB,NMJob,DT03-17-2021", "--DT03-17-2021", "JB,DT03-18-2021"});
    // Dates are printed as day-month-year. The comment repeating the job date prints nothing,
    // while the new date prints again.
    ExpectSameLines(GenerateLines(raw),
                    Lines({"Nazwa projektu: Job", "", "Data: 17-03-2021", "", "Data: 18-03-2021"}));
    TZidUduReport report;
    // The per-point date column option is on here, so only the first date gets a line.
    report.Options.CheckBoxDate = true;
    BodyState state;
    EmitDateLine(report, state, QStringLiteral("17-03-2021"));
    EmitDateLine(report, state, QStringLiteral("18-03-2021"));
    ExpectSameLines(report.ReportSL.toStringList(), Lines({"Data: 17-03-2021"}));
    // The second date is still remembered even though it was not printed.
    EXPECT_EQ(state.job.lastDate, QStringLiteral("18-03-2021"));
}

} // namespace
} // namespace trelvio
