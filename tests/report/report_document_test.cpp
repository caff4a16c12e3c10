/*
 * Tests how the report builds its document: text and HTML cells, line and table-state handling,
 * number cells checked against printing the parsed value, packed angle reading, and template
 * expansion by GenerateReport. Each fixture test gets its own TZidUduReport, and SetUp resets the
 * workflow and the report options before the test body runs.
 */
#include "common/workflow.h"
#include "report/raw_records.h"
#include "report/report.h"

#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace trelvio;

namespace {

class ReportDocumentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // ResetWorkflow takes no report, so it clears state outside the fixture that could
        // otherwise carry over from one test to the next.
        ResetWorkflow();
        report.Options = ReportOptions{};
    }
    TZidUduReport report;
};

} // namespace

TEST_F(ReportDocumentTest, TextCellsPadAndNeverCut)
{
    // Width counts the trailing blank: "Nr" is padded to 12 and a blank follows, 13 characters in
    // all.
    EXPECT_EQ(report.RpCell("Nr", 13), "Nr" + QString(11, ' '));
    EXPECT_EQ(report.RpCell("", 0), "");
    // A negative width right-aligns the text in |width|−1 places, here "7" in 4, before the blank.
    EXPECT_EQ(report.RpCell("7", -5), "   7 ");
    // Text longer than the width is kept whole and still gets its blank.
    EXPECT_EQ(report.RpCell("abcdefgh", 4), "abcdefgh ");
    // XY = 3: "x" and "y" padded to 12 plus a blank; "h" to 8 plus a blank.
    EXPECT_EQ(report.RpHdrGrid(), "x" + QString(12, ' ') + "y" + QString(12, ' ') + "h" + QString(8, ' '));
    // Grid values are rounded to three places (.9541 to .954, .7139 to .714); an empty h still
    // fills its width of 8 plus the blank, so 9 blanks.
    EXPECT_EQ(report.RpCellsGrid("5787390.9541", "7500767.7139", ""),
              "5787390.954  7500767.714  " + QString(9, ' '));
    EXPECT_EQ(report.RpHdrErrors(), "Rms2D  Rms1D  ");
    report.Options.RadioButtonRMS = false;
    report.Options.RadioButtonMp = true;
    EXPECT_EQ(report.RpHdrQuality(), "E   Sat PDOP mp     mh     ");
}

TEST_F(ReportDocumentTest, HtmlCellsTrimAndWidenTheNumberHeader)
{
    report.HtmlMode = true;
    // In HTML mode the width is dropped and the text is trimmed.
    EXPECT_EQ(report.RpCell("  a ", 12), "<td>a</td>");
    EXPECT_EQ(report.RpCell("", 5), "<td>&nbsp;</td>");
    // The "Nr" header is the exception: it is widened with four &nbsp; on each side.
    EXPECT_EQ(report.RpCell("Nr", 5), "<td>&nbsp;&nbsp;&nbsp;&nbsp;Nr&nbsp;&nbsp;&nbsp;&nbsp;</td>");
    EXPECT_EQ(report.RpCellText("<b>&", 5), "<td>&lt;b&gt;&amp;</td>");
    EXPECT_EQ(report.RpRow("x"), "<tr>x</tr>");
    EXPECT_EQ(report.RpBold("T"), " <strong>T</strong>");
    // "52.3015" is read as 52°30'15", which is 52.5041667 in decimal degrees; the height is
    // rounded to three places.
    EXPECT_EQ(report.RpCellsBLH("52.3015", "21.0000", "100.12345"),
              "<td>52.5041667</td><td>21.0000000</td><td>100.123</td>");
}

TEST_F(ReportDocumentTest, LineOperationsFollowTheTableState)
{
    report.RpAddEmptyLine();   // empty report: nothing added, state still reset
    EXPECT_TRUE(report.ReportSL.isEmpty());
    report.HtmlMode = true;
    report.RpAddLine("tekst");
    report.RpAddLine("<tr>");
    report.RpAddLine("$WYKAZ_WSP");
    report.RpAddLine("");
    // Plain text gets "<br/>" added, while lines starting with a tag or a "$" placeholder pass
    // through unchanged.
    EXPECT_EQ(report.ReportSL, QStringList({"tekst<br/>", "<tr>", "$WYKAZ_WSP", "<br/>"}));
    report.mode = ModeGnssPoints;
    // With a table open, an empty line first closes it with "</table>" and sets the mode back to
    // ModeNone.
    report.RpAddEmptyLine();
    EXPECT_EQ(report.ReportSL.mid(4), QStringList({"</table>", "<br/>"}));
    EXPECT_EQ(report.mode, ModeNone);
    report.mode = ModeAdjusted;
    report.RpFinishTable();
    EXPECT_EQ(report.ReportSL.last(), "</table>");
    report.HtmlMode = false;
    report.mode = ModeAdjusted;
    report.RpFinishTable();
    // In text mode, finishing a table appends an empty line instead of a closing tag.
    EXPECT_EQ(report.ReportSL.last(), "");
    EXPECT_EQ(report.mode, ModeNone);
}

// A number cell shows what printing the field's value gives, however the text is written:
// leading zeros, signed zeros, places to fill or to drop, rounding, texts that are no plain
// decimal. Random texts checked against reading the value and printing it.
TEST_F(ReportDocumentTest, NumberCellsShowThePrintedValue)
{
    // The fixed seed makes every run check the same texts, so a failure can be repeated.
    std::mt19937_64 random(1213);
    const char* pieces[] = {"0", "00", "5", "9", "1", "-", ".", "e", "+", ",", " "};
    std::vector<QString> texts = {"-0.000", "-0", "0", "-.5", "5.", ".", "-", "007.50", "12.3400", "0.0005",
                                  "2.0625", "999999999999.999", "1e3", "+4", "1,5", "-12.3450"};
    for (int k = 0; k < 40000; ++k) {
        std::string t = random() % 3 == 0 ? "-" : "";
        const int digits = 1 + static_cast<int>(random() % 16);
        // dot runs from 0 to digits; the d > 0 check below means that 0 and digits both give a
        // text with no dot.
        const int dot = static_cast<int>(random() % (digits + 1));
        for (int d = 0; d < digits; ++d) {
            if (d == dot && d > 0)
                t += '.';
            t += random() % 4 == 0 ? '0' : static_cast<char>('0' + random() % 10);
        }
        // About one text in 50 gets a piece inserted, giving signs, exponents, commas or blanks
        // that are no plain decimal.
        if (random() % 50 == 0)
            t.insert(random() % (t.size() + 1), pieces[random() % std::size(pieces)]);
        texts.push_back(QString::fromStdString(t));
    }
    for (const bool html : {false, true}) {
        report.HtmlMode = html;
        for (const QString& text : texts) {
            for (const int decimals : {0, 1, 3, 4, 6}) {
                // Padded either way, unpadded, and narrower than the text.
                for (const int width : {12, -12, 0, 3}) {
                    QString cell = QStringLiteral("row"), printed = QStringLiteral("row");
                    report.RpAppendNumberCell(cell, text, decimals, width);
                    report.RpAppendFixedCell(printed, RawNumber(text), decimals, width);
                    // The expected cell is RawNumber's reading of the text printed at the same
                    // decimals and width, so the two must match character for character.
                    ASSERT_EQ(cell, printed) << text.toStdString() << " at " << decimals << " in " << width;
                }
            }
        }
    }
}

// Angles are packed as degrees, then two digits of minutes, then seconds with their decimals, so
// "-18.3000" is −18°30', that is −18.5.
TEST(DmsTextToDeg, PackedAngles)
{
    struct Case {
        const char* text;
        double expected;
    } cases[] = {
        {"52.3015", 52 + 30 / 60.0 + 15 / 3600.0},
        {"52.3", 52},
        {"-18.3000", -18.5},
        {"56.534186799288", 56 + 53 / 60.0 + 41.86799288 / 3600.0},
        {"14", 14},
        {"-0.3000", -0.5},
        {" 21.0036 ", 21.01},
        {"+52.3015", 52 + 30 / 60.0 + 15 / 3600.0},
        {"52.30150000000000000001", 52 + 30 / 60.0 + 15 / 3600.0},
        {"1,5", 1},
        {"", 0},
        {"abc", 0},
        {"-.3000", -0.5},
        {"5.30.15", 5 + 30 / 60.0 + 0.5 / 3600.0},   // a second point: read leniently
        {".", 0},
        {"-", 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(static_cast<double>(DmsTextToDeg(QString::fromLatin1(c.text))), c.expected, 1e-12) << c.text;
    // 2.0625 is exact in binary, so "2.062" shows that this tie rounds to the even digit.
    EXPECT_EQ(ReformatNumber("2.0625", 0, 3), "2.062");
    EXPECT_EQ(ReformatNumber("", 8, 3), "");
    // "1,5" reads as 1.5; width −7 right-aligns "1.50" in all seven places, with no blank after
    // it.
    EXPECT_EQ(ReformatNumber("1,5", -7, 2), "   1.50");
}

TEST_F(ReportDocumentTest, TemplateWalkPlaceholdersAndUnderlines)
{
    report.HtmlMode = true;
    report.Options.EditCtrlPtSuffix = "k";
    report.MemoReportTemplate = {"Raport", "=====", "$RAPORT", "Sufiks $PRZYR_PKT_KONTR", "Typ $RT?"};
    report.GenerateReport();
    ASSERT_GE(report.ReportSL.size(), 3);
    EXPECT_TRUE(report.ReportSL[0].startsWith("<html>\r\n<head>\r\n<title>Raport</title>\r\n"));
    EXPECT_TRUE(report.ReportSL[0].contains("charset=windows-1250"));
    EXPECT_TRUE(report.ReportSL[0].endsWith("</head>\r\n<body>"));
    // In HTML a line followed by a "=" line becomes a bold, underlined title.
    EXPECT_EQ(report.ReportSL[1], "<strong><u>Raport<br/></u></strong>");
    EXPECT_TRUE(report.ReportSL.contains("Sufiks k<br/>"));
    EXPECT_TRUE(report.ReportSL.contains("Typ RTK<br/>"));
    // In text style the "=" line stays as typed.
    report.HtmlMode = false;
    report.GenerateReport();
    EXPECT_EQ(report.ReportSL.mid(0, 2), QStringList({"Raport", "====="}));
}

TEST_F(ReportDocumentTest, TemplateWithoutBodyPlaceholders)
{
    // Empty template: one body, and "$REPORT" stays appended.
    report.MemoReportTemplate.clear();
    // An empty template gets "$REPORT" appended, and that line is kept in MemoReportTemplate.
    report.GenerateReport();
    EXPECT_EQ(report.MemoReportTemplate, QStringList({"$REPORT"}));

    // Only a coordinate list: no body text, template unchanged.
    report.MemoReportTemplate = {"Lista:", "$WYKAZ_WSP"};
    // A template holding "$WYKAZ_WSP" has nothing appended to it.
    report.GenerateReport();
    EXPECT_EQ(report.MemoReportTemplate, QStringList({"Lista:", "$WYKAZ_WSP"}));
    EXPECT_EQ(report.ReportSL.first(), "Lista:");

    // " $REPORT" is text, and its word keeps "$REPORT" from being appended.
    report.MemoReportTemplate = {" $REPORT"};
    // With a leading blank, "$REPORT" is printed as text, yet its word still stops the append.
    report.GenerateReport();
    EXPECT_EQ(report.ReportSL, QStringList({" $REPORT"}));
    EXPECT_EQ(report.MemoReportTemplate, QStringList({" $REPORT"}));
}

TEST_F(ReportDocumentTest, EuposInfoExpandsOnlyWithAStreamName)
{
    report.MemoReportTemplate = {"A", "$EUPOS_INFO", "B"};
    report.GenerateReport();
    EXPECT_EQ(report.ReportSL, QStringList({"A", "B"}));
    // Without a stream name, the "$EUPOS_INFO" line is dropped and rplineoffset stays 0.
    EXPECT_EQ(report.rplineoffset, 0);
}
