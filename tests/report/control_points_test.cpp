/*
 * Tests the control-point report. GenerateCtrlPtReport pairs each measured point whose name is a
 * known point's name plus the control suffix with that known point. The known points are taken
 * from StoredPointsTable and, when a catalogue file is attached and the point library is found,
 * from that file. Pair rows, known then measured with the differences, go to MemoAC, and a titled
 * copy goes to ReportSL. The fixture resets the workflow, points the library folder next to the
 * CLI executable and installs RecordingPrompts to catch warnings; TearDown undoes both so that no
 * later test keeps the override or a pointer to the destroyed recorder.
 */
#include "common/files.h"
#include "support/recording_prompts.h"
#include "common/workflow.h"
#include "input/point_library.h"
#include "report/report.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace trelvio;

namespace {

using trelvio::testsupport::RecordingPrompts;

QString Ctrl(const char* name)
{
    // Paths under the test-data folder that holds the raw file, catalogues and golden output.
    return QStringLiteral(TRELVIO_TEST_DATA "/report/ctrl/") + QLatin1String(name);
}

// Only the number and the position are set; the other fields keep their defaults.
tsppoint Measured(const char* nr, double x, double y, double h)
{
    tsppoint p;
    p.nr = QString::fromUtf8(nr);
    p.x = x;
    p.y = y;
    p.h = h;
    return p;
}

class ControlPoints : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetWorkflow();
        SetPointLibraryFolderOverride(QFileInfo(QStringLiteral(TRELVIO_CLI_PATH)).absolutePath());
        SetPrompts(&prompts);
    }
    void TearDown() override
    {
        SetPrompts(nullptr);
        SetPointLibraryFolderOverride(QString());
    }
    RecordingPrompts prompts;
    TZidUduReport report;
};

} // namespace

// Stored points of the raw file plus an attached catalogue: suffix pairs, a known point held
// twice, a catalogue height of 0 and a measured point without height.
TEST_F(ControlPoints, TextReportMatchesGolden)
{
    report.ReportSL << QStringLiteral("intro");
    report.StoredPointsTable.AddPoint(QStringLiteral("1001"), QStringLiteral("st"), 5000, 6000, 100);
    report.StoredPointsTable.AddPoint(QStringLiteral("1003"), {}, 7000, 8000, 50);
    report.PointsFilePath = Ctrl("catalogue.txt");
    report.sppointlist = {Measured("1001'", 5000.030, 5999.960, 100.025),
                          Measured("1001", 5000.5, 6000.5, 100),   // no suffix: not a control
                          Measured("1002'", 5100.010, 6100.020, 101),
                          Measured("1003'", 7000.300, 8000.400, 1e20),
                          Measured("9999'", 1, 2, 3)};
    report.GenerateCtrlPtReport();

    QFile golden(Ctrl("expected.txt"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    QStringList expected = QString::fromUtf8(golden.readAll()).split(QLatin1Char('\n'));
    // The golden file ends with a newline, so splitting leaves one empty string at the end that
    // the report does not have.
    expected.removeLast();
    EXPECT_EQ(report.ReportSL.join(QLatin1Char('\n')).toStdString(),
              expected.join(QLatin1Char('\n')).toStdString());
    // MemoAC holds the table rows without the title and header lines that ReportSL has.
    EXPECT_EQ(report.MemoAC.size(), 8);
    EXPECT_EQ(report.StoredPointsTable.Count(), 4);
    EXPECT_TRUE(prompts.messages.isEmpty());
}

TEST_F(ControlPoints, SuffixDecidesThePairs)
{
    struct Case {
        const char* suffix;
        const char* measured;
        int rows;
    } cases[] = {
        {"'", "1001'", 2}, {"'", "1001", 0}, {"'", "1001''", 0},
        {"", "1001", 2},   {"", "1001'", 0}, {"k", "1001k", 2}, {"k", "1001K", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.suffix) + " / " + c.measured);
        TZidUduReport r;
        r.Options.EditCtrlPtSuffix = QString::fromUtf8(c.suffix);
        r.StoredPointsTable.AddPoint(QStringLiteral("1001"), {}, 5000, 6000, 100);
        r.sppointlist = {Measured(c.measured, 5000.1, 6000, 100)};
        r.GenerateCtrlPtReport();
        EXPECT_EQ(r.MemoAC.size(), c.rows);
        // When a pair exists, ReportSL also gets the title and the header; with none it stays
        // empty.
        EXPECT_EQ(r.ReportSL.size(), c.rows == 0 ? 0 : 2 + c.rows);
    }
}

TEST_F(ControlPoints, NothingKnownAddsNothing)
{
    report.ReportSL << QStringLiteral("body");
    // MemoAC is cleared even when no pair is found, and a catalogue path that does not exist gives
    // no warning.
    report.MemoAC << QStringLiteral("left by the averaged coordinates");
    report.PointsFilePath = Ctrl("no-such-catalogue.txt");
    report.sppointlist = {Measured("1001'", 1, 2, 3)};
    report.GenerateCtrlPtReport();
    EXPECT_EQ(report.ReportSL, QStringList{QStringLiteral("body")});
    EXPECT_TRUE(report.MemoAC.isEmpty());
    EXPECT_TRUE(prompts.messages.isEmpty());
}

TEST_F(ControlPoints, HtmlRowsEscapeNamesAndCloseTheTable)
{
    report.HtmlMode = true;
    // A known height of 0 is printed as a blank cell, so the measured point's height difference is
    // blank too.
    report.StoredPointsTable.AddPoint(QStringLiteral("<b>"), {}, 10, 20, 0);
    report.sppointlist = {Measured("<b>'", 10.5, 20, 7)};
    report.GenerateCtrlPtReport();
    const QStringList expected = {
        QString::fromUtf8("Wykaz współrzędnych płaskich i wysokości z pomiaru kontrolnego<br/>"),
        QStringLiteral("<table border=\"1\" CellSpacing=\"0\"><tr><td>&nbsp;&nbsp;&nbsp;&nbsp;Nr"
                       "&nbsp;&nbsp;&nbsp;&nbsp;</td><td>x</td><td>y</td><td>h</td><td>odch.x</td>"
                       "<td>odch.y</td><td>o.poz.</td><td>odch.h</td></tr>"),
        QString::fromUtf8("<tr><td>&lt;b&gt;</td><td>10.000</td><td>20.000</td><td>&nbsp;</td>"
                          "<td colspan=\"4\">(współrzędne katalogowe)</td></tr>"),
        QStringLiteral("<tr><td>&lt;b&gt;'</td><td>10.500</td><td>20.000</td><td>7.000</td>"
                       "<td>0.500</td><td>0.000</td><td>0.500</td><td>&nbsp;</td></tr>"),
        QStringLiteral("</table>"),
    };
    EXPECT_EQ(report.ReportSL.join(QLatin1Char('\n')).toStdString(),
              expected.join(QLatin1Char('\n')).toStdString());
}

TEST_F(ControlPoints, MissingLibraryWarnsAndUsesStoredPoints)
{
    QTemporaryDir empty;
    // An empty library folder makes the catalogue unusable: one warning is recorded and only the
    // stored point is compared, and 1002' finds no partner.
    SetPointLibraryFolderOverride(empty.path());
    report.StoredPointsTable.AddPoint(QStringLiteral("1001"), {}, 5000, 6000, 100);
    report.PointsFilePath = Ctrl("catalogue.txt");
    report.sppointlist = {Measured("1001'", 5000, 6000, 100), Measured("1002'", 5100, 6100, 1)};
    report.GenerateCtrlPtReport();
    EXPECT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(report.MemoAC.size(), 2);   // only the stored point's pair
    EXPECT_EQ(report.StoredPointsTable.Count(), 1);
}

// The whole generation: stored points of the raw file, side shots named with the suffix and an
// attached catalogue (one point with a height, the same number again without one).
TEST_F(ControlPoints, GenerationEndsWithTheControlTable)
{
    report.Context.RawFilePath = Ctrl("control.rw5");
    ASSERT_TRUE(ReadTextLines(Ctrl("control.rw5"), report.RawFileSL));
    report.Options.CheckBoxCtrlPtsCoord = true;
    report.PointsFilePath = Ctrl("control_catalogue.txt");
    // The full generation appends the control table last, so only the tail of ReportSL is
    // compared.
    report.GenerateReport();
    const QString src = QString::fromUtf8(" (współrzędne katalogowe)");
    const QStringList expected = {
        QString::fromUtf8("Wykaz współrzędnych płaskich i wysokości z pomiaru kontrolnego"),
        QStringLiteral("Nr           x            y            h        odch.x odch.y o.poz. odch.h"),
        QStringLiteral("200          1100.000     1000.000     99.490   ") + src,
        QStringLiteral("200'         1100.004     1000.000     99.500    0.004  0.000  0.004  0.010 "),
        QStringLiteral("1            1000.010     1009.990     99.500   ") + src,
        QStringLiteral("1'           1000.000     1010.000     99.500   -0.010  0.010  0.014  0.000 "),
        QStringLiteral("1            1000.000     1010.020              ") + src,
        QStringLiteral("1'           1000.000     1010.000     99.500    0.000 -0.020  0.020        "),
    };
    ASSERT_GE(report.ReportSL.size(), expected.size());
    EXPECT_EQ(report.ReportSL.mid(report.ReportSL.size() - expected.size()).join(QLatin1Char('\n')).toStdString(),
              expected.join(QLatin1Char('\n')).toStdString());
    EXPECT_TRUE(prompts.messages.isEmpty());
}

// No catalogue attached, or one that has gone from the disk: the library is not even asked
// for (so a machine without it gets no warning), and the stored points of the raw file are
// still compared.
TEST_F(ControlPoints, NoOrMissingCatalogueComparesStoredPointsWithoutWarning)
{
    QTemporaryDir noLibrary;
    SetPointLibraryFolderOverride(noLibrary.path());
    QStringList raw;
    ASSERT_TRUE(ReadTextLines(Ctrl("control.rw5"), raw));
    for (const QString& catalogue : {QString(), noLibrary.filePath(QStringLiteral("control_catalogue.txt"))}) {
        SCOPED_TRACE(catalogue.toStdString());
        prompts.messages.clear();
        TZidUduReport r;
        r.Options.CheckBoxCtrlPtsCoord = true;
        r.PointsFilePath = catalogue;
        // PrepareGeneration loads the raw file into the report before GenerateReport, with no
        // catalogue or a path that does not exist.
        PrepareGeneration(r, Ctrl("control.rw5"), raw, false);
        const GenerationStatus status = r.GenerateReport();
        EXPECT_TRUE(status.ok) << status.message.toStdString();
        EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join(QLatin1Char('\n')).toStdString();
        // Only the backsight has a stored partner; 1' finds no known point 1.
        const QStringList expected = {
            QString::fromUtf8("Wykaz współrzędnych płaskich i wysokości z pomiaru kontrolnego"),
            QStringLiteral("Nr           x            y            h        odch.x odch.y o.poz. odch.h"),
            QStringLiteral("200          1100.000     1000.000     99.490   ")
                + QString::fromUtf8(" (współrzędne katalogowe)"),
            QStringLiteral("200'         1100.004     1000.000     99.500    0.004  0.000  0.004  0.010 "),
        };
        ASSERT_GE(r.ReportSL.size(), expected.size());
        EXPECT_EQ(r.ReportSL.mid(r.ReportSL.size() - expected.size()).join(QLatin1Char('\n')).toStdString(),
                  expected.join(QLatin1Char('\n')).toStdString());
        // Only the raw file's stored points are in the table; no catalogue point was added.
        EXPECT_EQ(r.StoredPointsTable.Count(), 2);
    }
}
