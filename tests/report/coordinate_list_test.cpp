/*
 * Tests reading a CRD coordinate database, which is a 104-byte header followed by fixed 66-byte
 * records, and printing a report's coordinate list. CrdBytes builds such data from CrdPoint
 * values, so the tests can cut it short, write it to temporary files and parse it back. The parsed
 * records then go through SetCrdRecords, FindCrdRecord and CrdGridTexts. The CoordinateList tests
 * fill the report's point list and compare its text and HTML lines, including a template run where
 * CRD results replace the raw coordinates.
 */
#include "setup_helpers.h"

#include "report/body_state.h"
#include "report/body_steps.h"
#include "report/coordinate_list.h"
#include "report/report.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace trelvio {
namespace {

using setup_test::ExpectSameLines;
using setup_test::GenerateLines;

struct CrdPoint {
    double n, e, h;
    QByteArray name;   // up to 10 bytes; shorter names are padded with zero bytes
};

// Writes the bit pattern of v lowest byte first, so the records are little-endian on any host;
// memcpy reads the bits without breaking aliasing rules.
void AppendDouble(QByteArray& out, double v)
{
    quint64 bits;
    std::memcpy(&bits, &v, 8);
    for (int i = 0; i < 8; ++i)
        out.append(static_cast<char>((bits >> (8 * i)) & 0xff));
}

// A CRD database as the controller writes it: 104-byte header, 66-byte records.
QByteArray CrdBytes(const std::vector<CrdPoint>& points)
{
    // Only the header's length is relied on here; its bytes are filler.
    QByteArray out(104, 'H');
    for (const CrdPoint& p : points) {
        AppendDouble(out, p.n);
        AppendDouble(out, p.e);
        AppendDouble(out, p.h);
        // These 32 filler bytes put the name at offset 56, so a record is 3 × 8 + 32 + 10 = 66
        // bytes.
        out.append(QByteArray(32, 'u'));
        out.append(p.name.left(10));
        // Pads the name to exactly 10 bytes: "P1" gets 8 zero bytes and "ABCDEFGHIJ" gets none,
        // which leaves that name without a terminator.
        out.append(QByteArray(10 - std::min<qsizetype>(p.name.size(), 10), '\0'));
    }
    return out;
}

// The second record fills its whole name field and has a negative easting.
const std::vector<CrdPoint> kTwoPoints = {{5790123.456, 7456789.012, 105.33, "P1"}, {10.5, -20.25, 0, "ABCDEFGHIJ"}};

// Only whole records count. Sizes of 0, 103 and 104 give none, and 169 is one byte short of the
// first record. Both 170 and 200 hold one record, and 236 holds two.
TEST(CrdReader, KeepsCompleteRecordsOfTruncatedData)
{
    const QByteArray full = CrdBytes(kTwoPoints);
    ASSERT_EQ(full.size(), 104 + 2 * 66);
    struct Case { qsizetype size; size_t records; };
    for (const Case& c : {Case{0, 0}, Case{103, 0}, Case{104, 0}, Case{104 + 65, 0}, Case{104 + 66, 1},
                          Case{104 + 66 + 30, 1}, Case{104 + 2 * 66, 2}}) {
        const auto records = ParseCrdRecords(full.left(c.size));
        EXPECT_EQ(records.size(), c.records) << c.size;
    }
    QByteArray longer = full + QByteArray(10, '\x7f');   // 104 + 2*66 + 10 bytes
    const auto records = ParseCrdRecords(longer);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].name, QStringLiteral("P1"));
    EXPECT_DOUBLE_EQ(records[0].northing, 5790123.456);
    EXPECT_DOUBLE_EQ(records[0].easting, 7456789.012);
    EXPECT_DOUBLE_EQ(records[0].elevation, 105.33);
    EXPECT_EQ(records[1].name, QStringLiteral("ABCDEFGHIJ"));   // ten bytes, no terminator
    EXPECT_DOUBLE_EQ(records[1].easting, -20.25);
}

// The same size rule applies through ReadCrdFile on real files; each size gets its own file name,
// so the cases don't overwrite each other. A missing path and a directory both give an empty
// result.
TEST(CrdReader, ReadsFilesRecordByRecord)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case { qsizetype size; size_t records; };
    // full is 246 bytes; the middle case, 210 bytes, ends 40 bytes into the second record.
    const QByteArray full = CrdBytes(kTwoPoints) + QByteArray(10, '\0');
    for (const Case& c : {Case{103, 0}, Case{104 + 66 + 40, 1}, Case{full.size(), 2}}) {
        const QString path = dir.filePath(QStringLiteral("job%1.crd").arg(c.size));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(full.left(c.size));
        f.close();
        EXPECT_EQ(ReadCrdFile(path).size(), c.records) << c.size;
    }
    EXPECT_TRUE(ReadCrdFile(dir.filePath(QStringLiteral("missing.crd"))).empty());
    EXPECT_TRUE(ReadCrdFile(dir.path()).empty());   // a folder, not a file
}

// Every field is 0xff bytes, so each double is a NaN and the first record's name comes out as 10
// characters. Parsing must still give three records.
TEST(CrdReader, HostileBytesDoNotCrash)
{
    QByteArray junk(104 + 3 * 66, '\xff');
    // The second record's name field starts 56 bytes in; the zero byte after its first byte ends
    // the name at one character.
    junk[104 + 66 + 56] = '\xb3';   // windows-1250 "ł"
    junk[104 + 66 + 57] = '\0';
    const auto records = ParseCrdRecords(junk);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_TRUE(std::isnan(records[0].northing));
    EXPECT_EQ(records[0].name.size(), 10);
    EXPECT_EQ(records[1].name, QString::fromUtf8("ł"));
    CrdState crd;
    SetCrdRecords(crd, records);
    TZidUduReport report;
    // A record of NaN values holds no result: the caller keeps the raw coordinates.
    QString x = QStringLiteral("raw"), y = x, h = x;
    EXPECT_FALSE(CrdGridTexts(report, crd, records[0].name, x, y, h));
    EXPECT_EQ(x, QStringLiteral("raw"));
}

// FindCrdRecord returns the first record with a repeated name. CrdGridTexts prints three decimals:
// 1.23456 becomes 1.235, 2.5 becomes 2.500 and 3.0004 becomes 3.000.
TEST(CrdReader, LookUpGivesTheFirstRecordOfAName)
{
    CrdState crd;
    SetCrdRecords(crd, {{1.23456, 2.5, 3.0004, "P1"}, {9, 9, 9, "P2"}, {7, 7, 7, "P1"}});
    ASSERT_NE(FindCrdRecord(crd, QStringLiteral("P1")), nullptr);
    EXPECT_EQ(FindCrdRecord(crd, QStringLiteral("P1"))->northing, 1.23456);
    EXPECT_EQ(FindCrdRecord(crd, QStringLiteral("P3")), nullptr);
    EXPECT_EQ(FindCrdRecord(crd, QStringLiteral("p1")), nullptr);   // names match exactly
    TZidUduReport report;
    QString x = QStringLiteral("raw"), y = x, h = x;
    EXPECT_FALSE(CrdGridTexts(report, crd, QStringLiteral("P3"), x, y, h));
    EXPECT_EQ(x, QStringLiteral("raw"));
    ASSERT_TRUE(CrdGridTexts(report, crd, QStringLiteral("P1"), x, y, h));
    EXPECT_EQ(x + QLatin1Char(' ') + y + QLatin1Char(' ') + h, QStringLiteral("1.235 2.500 3.000"));
}

// ReadCrdResults loads only with CheckBoxUseCRD set. A reload from a missing file clears both
// loaded and the records of the earlier load.
TEST(CrdReader, OptionOffOrNoFileLeavesNoResults)
{
    QTemporaryDir dir;
    const QString crdPath = dir.filePath(QStringLiteral("job.crd"));
    QFile f(crdPath);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(CrdBytes(kTwoPoints));
    f.close();
    TZidUduReport report;
    BodyState state;
    state.paths.crd = crdPath;
    report.Options.CheckBoxUseCRD = false;
    ReadCrdResults(report, state);
    EXPECT_FALSE(state.crd.loaded);
    report.Options.CheckBoxUseCRD = true;
    ReadCrdResults(report, state);
    EXPECT_TRUE(state.crd.loaded);
    EXPECT_EQ(state.crd.records.size(), 2u);
    state.paths.crd = dir.filePath(QStringLiteral("other.crd"));
    ReadCrdResults(report, state);
    EXPECT_FALSE(state.crd.loaded);
    EXPECT_TRUE(state.crd.records.empty());
}

// The first point checks rounding (5790123.4561 to .456, 7456789.0129 to .013). The second has
// markup in its name, no height and no code, and the third has a negative height and a zero error.
void FillPoints(TZidUduReport& report)
{
    report.sppointlist = {{QStringLiteral("P1"), QStringLiteral("fence"), 5790123.4561, 7456789.0129, 105.33, 0.012, 0.018},
                          {QStringLiteral("<B&1>"), QString(), 1, 2, kNoValue, 0.02, 0.03},
                          {QStringLiteral("P3"), QStringLiteral("a b"), 100, 200, -1.5, 0, 0.001}};
}

// Missing values leave blanks in the fixed-width text, and the height error is blank when the
// height is missing. In HTML the name is escaped and each empty cell holds &nbsp;.
TEST(CoordinateList, TextAndHtml)
{
    TZidUduReport report;
    FillPoints(report);
    ExpectSameLines(CoordinateListLines(report), {
        "",
        "Nr           x            y            h        Rms2D  Rms1D  Kod",
        "P1           5790123.456  7456789.013  105.330  0.012  0.018  fence",
        "<B&1>        1.000        2.000                 0.020         ",
        "P3           100.000      200.000      -1.500   0.000  0.001  a b",
    });
    report.HtmlMode = true;
    ExpectSameLines(CoordinateListLines(report), {
        "<br/>",
        "<table border=\"1\" CellSpacing=\"0\"><tr><td>&nbsp;&nbsp;&nbsp;&nbsp;Nr&nbsp;&nbsp;&nbsp;&nbsp;</td><td>x</td>"
        "<td>y</td><td>h</td><td>Rms2D</td><td>Rms1D</td><td>Kod</td></tr>",
        "<tr><td>P1</td><td>5790123.456</td><td>7456789.013</td><td>105.330</td><td>0.012</td><td>0.018</td>"
        "<td>fence</td></tr>",
        "<tr><td>&lt;B&amp;1&gt;</td><td>1.000</td><td>2.000</td><td>&nbsp;</td><td>0.020</td><td>&nbsp;</td>"
        "<td>&nbsp;</td></tr>",
        "<tr><td>P3</td><td>100.000</td><td>200.000</td><td>-1.500</td><td>0.000</td><td>0.001</td><td>a b</td></tr>",
        "</table>",
    });
}

// Clearing CheckBoxPtLstRMS drops both error columns. With them back and RadioButtonRMS cleared,
// they are titled mp and mh.
TEST(CoordinateList, WithoutErrorColumnsAndWithMpMh)
{
    TZidUduReport report;
    FillPoints(report);
    report.sppointlist.resize(2);
    report.Options.CheckBoxPtLstRMS = false;
    ExpectSameLines(CoordinateListLines(report), {
        "",
        "Nr           x            y            h        Kod",
        "P1           5790123.456  7456789.013  105.330  fence",
        "<B&1>        1.000        2.000                 ",
    });
    report.Options.CheckBoxPtLstRMS = true;
    report.Options.RadioButtonRMS = false;
    EXPECT_EQ(CoordinateListLines(report)[1], QStringLiteral("Nr           x            y            h        mp     mh     Kod"));
}

// The CRD file sits beside the raw file as job.crd. Both records are named 1, and point 1 takes
// the first, so 5000.1234 prints as 5000.123. Point 2 has no record and keeps its raw coordinates,
// and the template keeps its one line after generation.
TEST(CoordinateList, TemplateListTakesCrdResults)
{
    QTemporaryDir dir;
    const QString rawPath = dir.filePath(QStringLiteral("job.rw5"));
    QFile crd(dir.filePath(QStringLiteral("job.crd")));
    ASSERT_TRUE(crd.open(QIODevice::WriteOnly));
    crd.write(CrdBytes({{5000.1234, 6000.5678, 12.3456, "1"}, {1, 1, 1, "1"}}));
    crd.close();
    TZidUduReport report;
    report.Options.CheckBoxPtLstRMS = false;
    report.MemoReportTemplate = {QStringLiteral("$WYKAZ_WSP")};
    const QStringList lines = GenerateLines(report, {QStringLiteral("GS,PN1,N 100.0,E 200.0,EL10.0,--a"),
                                                     QStringLiteral("GS,PN2,N 300.0,E 400.0,EL20.0,--b")},
                                            false, rawPath);
    ExpectSameLines(lines, {
        "",
        "Nr           x            y            h        Kod",
        "1            5000.123     6000.568     12.346   a",
        "2            300.000      400.000      20.000   b",
    });
    EXPECT_EQ(report.MemoReportTemplate, QStringList{QStringLiteral("$WYKAZ_WSP")});
}

} // namespace
} // namespace trelvio
