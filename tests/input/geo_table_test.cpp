/*
 * Unit tests for TGeoTable on memory tables, grid-backed tables and the gttDB kind. Count gives -1
 * for an inactive table, for gttDB, and for a grid table whose grid is gone. AddPoint ignores
 * inactive tables and empty names and cuts names to 20 characters and codes to 10. Name lookup is
 * exact, case-sensitive, and always leads to the first row stored under a name, setting the
 * 1-based Index; values that are missing come back as 1e20. The tests also cover navigation,
 * nearest-point search with a source-type filter, GeoGridModel grids with columns found by title,
 * and text exports.
 */
#include "input/geo_table.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <map>

using namespace trelvio;

namespace {

// A default TGeoTable is inactive (Count gives -1), so tests that need rows switch it on as a
// memory table.
TGeoTable MemoryTable()
{
    TGeoTable t;
    t.GeoTableType = TGeoTableType::gttMemory;
    t.Active = true;
    return t;
}

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    // Returns empty bytes when the file cannot be opened, so a missing export fails the byte
    // comparison.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A grid held in memory, as the desktop program's grid will present itself.
class TestGrid : public GeoGridModel {
public:
    // Row 0 is the header, served from header_. Cells are held sparsely, and a cell never set
    // reads as an empty string.
    explicit TestGrid(QStringList header) : header_(std::move(header)) {}
    int rowCount() const override { return rows_; }
    int columnCount() const override { return static_cast<int>(header_.size()); }
    QString cell(int row, int col) const override
    {
        if (row == 0)
            return header_.value(col);
        const auto it = cells_.find({row, col});
        return it == cells_.end() ? QString() : it->second;
    }
    void setCell(int row, int col, const QString& text) override { cells_[{row, col}] = text; }
    void setRowCount(int rows) override { rows_ = rows; }

private:
    QStringList header_;
    std::map<std::pair<int, int>, QString> cells_;
    // Starts at 1, so a new grid holds only its header and the table counts 0 points.
    int rows_ = 1;
};

} // namespace

TEST(GeoTable, CountFollowsActiveAndKind)
{
    TGeoTable t;
    EXPECT_EQ(t.Count(), -1);
    t.AddPoint(QStringLiteral("1"), {}, 1, 2, 3);   // inactive: ignored
    t.Active = true;
    EXPECT_EQ(t.Count(), 0);
    t.AddPoint(QString(), QStringLiteral("K"), 1, 2, 3);   // empty number: ignored
    EXPECT_EQ(t.Count(), 0);
    t.AddPoint(QStringLiteral("1"), {}, 1, 2, 3);
    EXPECT_EQ(t.Count(), 1);
    // Changing the kind to gttDB hides the stored memory point: Count gives -1 and the name is not
    // found.
    t.GeoTableType = TGeoTableType::gttDB;
    EXPECT_EQ(t.Count(), -1);
    EXPECT_FALSE(t.NrExists(QStringLiteral("1")));
}

TEST(GeoTable, LookupIsExactCaseSensitiveAndFirstMatch)
{
    TGeoTable t = MemoryTable();
    EXPECT_FALSE(t.AddPoint(QStringLiteral("P1"), QStringLiteral("a"), 10, 20, 30));
    t.AddPoint(QStringLiteral("p1"), QStringLiteral("b"), 11, 21, 31);
    t.AddPoint(QStringLiteral("P1"), QStringLiteral("c"), 12, 22, 32);   // duplicate allowed
    ASSERT_EQ(t.Count(), 3);
    // Ids count from 1 in insertion order, so the third point gets 3.
    EXPECT_EQ(t.PointList[2].id, 3);

    // Index is 1-based. A trailing blank or a prefix of the name does not match. On a miss, code
    // is emptied and x, y and h are set to 1e20.
    struct Case {
        const char* nr;
        bool found;
        int index;
        const char* code;
        double x;
    } cases[] = {
        {"P1", true, 1, "a", 10},
        {"p1", true, 2, "b", 11},
        {"P1 ", false, 0, "", 1e20},
        {"P", false, 0, "", 1e20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nr);
        // Reset before each lookup, so the result does not depend on the previous match.
        t.Index = 0;
        QString code = QStringLiteral("stale");
        double x = 0, y = 0, h = 0;
        EXPECT_EQ(t.GetCXYHbyNr(QString::fromLatin1(c.nr), code, x, y, h), c.found);
        EXPECT_EQ(code, QString::fromLatin1(c.code));
        EXPECT_EQ(x, c.x);
        if (c.found) {
            EXPECT_EQ(t.Index, c.index);
        } else {
            EXPECT_EQ(y, 1e20);
            EXPECT_EQ(h, 1e20);
        }
    }
}

TEST(GeoTable, NamesAndCodesAreCutToTheirLength)
{
    TGeoTable t = MemoryTable();
    const QString longName = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY");   // 25
    t.AddPoint(longName, QStringLiteral("0123456789XYZ"), 1, 2, 3);
    EXPECT_EQ(t.PointList[0].name, QStringLiteral("ABCDEFGHIJKLMNOPQRST"));
    EXPECT_EQ(t.PointList[0].code, QStringLiteral("0123456789"));
    // Only the cut name is stored, so the full 25-character name no longer matches.
    EXPECT_FALSE(t.NrExists(longName));
    EXPECT_TRUE(t.NrExists(longName.left(20)));

    // A character outside the BMP at the cut is dropped whole, not split in half.
    const QString astral = QString(19, QLatin1Char('a')) + QString::fromUtf8("\xF0\x9D\x90\x80");
    EXPECT_EQ(CutText(astral, 20), QString(19, QLatin1Char('a')));
}

TEST(GeoTable, IndexStaysInStepWithChanges)
{
    TGeoTable t = MemoryTable();
    t.AddPoint(QStringLiteral("A"), {}, 1, 0, 0);
    t.AddPoint(QStringLiteral("B"), {}, 2, 0, 0);
    t.AddPoint(QStringLiteral("A"), {}, 3, 0, 0);
    ASSERT_TRUE(t.NrExists(QStringLiteral("A")));
    // NrExists moves Index to the match, here the first A.
    EXPECT_EQ(t.Index, 1);
    // Delete removes the row at Index. The later A moves up to row 2 and must still be found.
    ASSERT_TRUE(t.Delete());   // removes the first A
    ASSERT_TRUE(t.NrExists(QStringLiteral("A")));
    EXPECT_EQ(t.Index, 2);
    EXPECT_EQ(t.PointList[1].x, 3);

    TGeoPointGNSS renamed = t.PointList[1];
    renamed.name = QStringLiteral("C");
    // The update replaces row 2 by position, and the name lookup must follow the new name.
    EXPECT_TRUE(t.UpdatePointGNSS(renamed));
    EXPECT_FALSE(t.NrExists(QStringLiteral("A")));
    EXPECT_TRUE(t.NrExists(QStringLiteral("C")));

    // Records appended straight to PointList are still found.
    TGeoPointGNSS direct;
    direct.name = QStringLiteral("D");
    // Bypasses AddPoint, yet the lookup still finds the row, at Index 3.
    t.PointList.push_back(direct);
    EXPECT_TRUE(t.NrExists(QStringLiteral("D")));
    EXPECT_EQ(t.Index, 3);

    t.Clear();
    EXPECT_EQ(t.Count(), 0);
    EXPECT_FALSE(t.NrExists(QStringLiteral("B")));
}

// In the order the report walk uses the table: the stored points of the raw file, the station
// and backsight looked up, then points stored further on (DE records) joining while lookups go
// on. Every name must lead to the first row stored under it, also when a later row has the
// same name (which the index cannot tell from the right row by the name alone).
TEST(GeoTable, ByNameIndexFollowsRowsAddedAfterLookups)
{
    TGeoTable t = MemoryTable();
    t.AddPoint(QStringLiteral("100"), QStringLiteral("STN"), 1000, 1000, 100);
    t.AddPoint(QStringLiteral("200"), QStringLiteral("BS"), 1100, 1000, 99.49);
    ASSERT_TRUE(t.NrExists(QStringLiteral("100")));
    ASSERT_TRUE(t.NrExists(QStringLiteral("200")));
    t.AddPoint(QStringLiteral("200"), QStringLiteral("again"), 1200, 1000, 0);
    t.AddPoint(QStringLiteral("300"), QStringLiteral("first"), 1300, 1000, 0);
    t.AddPoint(QStringLiteral("300"), QStringLiteral("second"), 1400, 1000, 0);
    t.AddPoint(QStringLiteral("400"), QStringLiteral("last"), 1500, 1000, 0);
    ASSERT_EQ(t.Count(), 6);

    struct Case {
        const char* nr;
        int index;
        const char* code;
        double x;
    } cases[] = {
        {"300", 4, "first", 1300}, {"200", 2, "BS", 1100}, {"100", 1, "STN", 1000}, {"400", 6, "last", 1500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nr);
        t.Index = 0;
        QString code;
        double x = 0, y = 0, h = 0;
        ASSERT_TRUE(t.GetCXYHbyNr(QString::fromLatin1(c.nr), code, x, y, h));
        EXPECT_EQ(t.Index, c.index);
        EXPECT_EQ(code, QString::fromLatin1(c.code));
        EXPECT_EQ(x, c.x);
    }
    EXPECT_FALSE(t.NrExists(QStringLiteral("500")));
}

TEST(GeoTable, PositionsOutsideTheTableGiveNoPoint)
{
    TGeoTable t = MemoryTable();
    t.AddPoint(QStringLiteral("1"), QStringLiteral("k"), 1, 2, 3);
    t.AddPoint(QStringLiteral("2"), QStringLiteral("k"), 4, 5, 6);
    // Rows are numbered 1 to Count, so -1, 0 and 3 are outside a two-row table. Every out
    // parameter is still reset.
    for (int idx : {-1, 0, 3}) {
        SCOPED_TRACE(idx);
        QString nr = QStringLiteral("x"), code = QStringLiteral("x");
        double x = 0, y = 0, h = 0;
        EXPECT_FALSE(t.GetNrCXYHbyIndex(idx, nr, code, x, y, h));
        EXPECT_TRUE(nr.isEmpty());
        EXPECT_TRUE(code.isEmpty());
        EXPECT_EQ(x, 1e20);
        TGeoPointGNSS p;
        EXPECT_FALSE(t.GetPointGNSSbyIndex(idx, p));
    }
    QString nr, code;
    double x, y, h;
    ASSERT_TRUE(t.GetNrCXYHbyIndex(2, nr, code, x, y, h));
    EXPECT_EQ(nr, QStringLiteral("2"));
    EXPECT_EQ(h, 6);

    // First goes to row 1. Next and Prior return false at either end.
    t.First();
    EXPECT_TRUE(t.Next());
    EXPECT_EQ(t.Index, 2);
    EXPECT_FALSE(t.Next());
    EXPECT_TRUE(t.Prior());
    EXPECT_FALSE(t.Prior());
    t.Last();
    EXPECT_EQ(t.Index, 2);
    // Delete with Index past the end fails and removes nothing.
    t.Index = 5;
    EXPECT_FALSE(t.Delete());
    EXPECT_EQ(t.Count(), 2);
}

TEST(GeoTable, NearestPointFirstInTableOrderOnTies)
{
    TGeoTable t = MemoryTable();
    TGeoPointGNSS pnt;
    // An empty table gives 1e20 as the distance.
    EXPECT_EQ(t.GetPointGNSSnearestToXY(0, 0, kAnySourceType, pnt), 1e20);

    TGeoPointGNSS a;
    a.name = QStringLiteral("A");
    a.x = 3;
    a.y = 4;
    a.sourceType = 1;
    TGeoPointGNSS b = a;
    b.name = QStringLiteral("B");
    // A and B are both 5 from the origin. The tie goes to A, the first in table order.
    b.x = -3;   // same distance 5, later in the table
    b.sourceType = 2;
    TGeoPointGNSS c = a;
    c.name = QStringLiteral("C");
    c.x = 30;
    c.sourceType = 3;
    t.AddPointGNSS(a);
    t.AddPointGNSS(b);
    t.AddPointGNSS(c);

    EXPECT_DOUBLE_EQ(t.GetPointGNSSnearestToXY(0, 0, kAnySourceType, pnt), 5);
    EXPECT_EQ(pnt.name, QStringLiteral("A"));
    EXPECT_EQ(t.Index, 1);
    EXPECT_DOUBLE_EQ(t.GetPointGNSSnearestToXY(0, 0, 2, pnt), 5);
    EXPECT_EQ(pnt.name, QStringLiteral("B"));
    // No point has source type 9, so the result is 1e20 and pnt keeps its previous value.
    EXPECT_EQ(t.GetPointGNSSnearestToXY(0, 0, 9, pnt), 1e20);
    EXPECT_EQ(pnt.name, QStringLiteral("B"));   // untouched

    QString nr, code;
    double x, y, h;
    // C at (30, 4) is 1 from (29, 4). Index moves to its row, 3.
    EXPECT_DOUBLE_EQ(t.GetNrCXYHnearestToXY(29, 4, nr, code, x, y, h), 1);
    EXPECT_EQ(nr, QStringLiteral("C"));
    EXPECT_EQ(t.Index, 3);
}

TEST(GeoTable, GridKindUsesColumnsFoundByTitle)
{
    // Columns are found from their titles, not their positions. The cells show code in column 0,
    // number in 1, x in 2 and h in 4. Values are written with three decimals: 100.0004 becomes
    // "100.000" and 3.25 becomes "3.250".
    auto grid = std::make_shared<TestGrid>(QStringList{
        QStringLiteral("L10 0kod"), QStringLiteral("R12 3Numer"), QStringLiteral("R12 3x"),
        QStringLiteral("R12 3Y"), QStringLiteral("R10 3z")});
    TGeoTable t;
    t.GeoTableType = TGeoTableType::gttMvGrid;
    t.MvGrid = grid;
    t.Active = true;
    EXPECT_EQ(t.Count(), 0);

    t.AddPoint(QStringLiteral("10"), QStringLiteral("pal"), 100.0004, 200.5, 3.25);
    t.AddPoint(QStringLiteral("11"), {}, 1, 2, 3);
    ASSERT_EQ(t.Count(), 2);
    EXPECT_EQ(grid->cell(1, 0), QStringLiteral("pal"));
    EXPECT_EQ(grid->cell(1, 1), QStringLiteral("10"));
    EXPECT_EQ(grid->cell(1, 2), QStringLiteral("100.000"));
    EXPECT_EQ(grid->cell(1, 4), QStringLiteral("3.250"));

    grid->setCell(2, 4, QString());   // an empty cell is no value
    QString code;
    double x, y, h;
    ASSERT_TRUE(t.GetCXYHbyNr(QStringLiteral("11"), code, x, y, h));
    EXPECT_EQ(t.Index, 2);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(h, 1e20);
    EXPECT_FALSE(t.NrExists(QStringLiteral("12")));

    // The table does not keep the grid alive. Once the test drops its pointer, Count gives -1 and
    // no name is found.
    grid.reset();   // the grid goes away: the table has no rows
    EXPECT_EQ(t.Count(), -1);
    EXPECT_FALSE(t.NrExists(QStringLiteral("10")));
}

TEST(GeoTable, TextExports)
{
    QTemporaryDir dir;
    TGeoTable t = MemoryTable();
    // An empty table exports nothing and reports failure.
    EXPECT_FALSE(t.ExportFile(dir.filePath(QStringLiteral("empty.txt"))));
    t.AddPoint(QStringLiteral("1"), QStringLiteral("słup"), 5000.0005, 6000.25, 1e20);
    TGeoPointGNSS g;
    g.name = QStringLiteral("G");
    g.lat = 52.123456789;
    g.lon = 21.5;
    g.eh = 130.1234;
    g.x = 1e20;
    g.sourceType = 7;
    g.mdata = QStringLiteral("d");
    t.AddPointGNSS(g);

    const QString txt = dir.filePath(QStringLiteral("a.txt"));
    ASSERT_TRUE(t.ExportFile(txt));
    // Fields are tab-separated and lines end with CRLF. A value of 1e20 is written out in full,
    // and text is written as UTF-8.
    EXPECT_EQ(ReadAll(txt), QByteArray("1\t5000.000\t6000.250\t100000000000000000000.000\ts\xC5\x82up\r\n"
                                       "G\t100000000000000000000.000\t0.000\t0.000\t\r\n"));
    const QString csv = dir.filePath(QStringLiteral("a.CSV"));
    // An upper-case .CSV name still selects the quoted, semicolon-separated layout.
    ASSERT_TRUE(t.ExportFile(csv));
    EXPECT_TRUE(ReadAll(csv).startsWith("\"1\";\"5000.000\";\"6000.250\";"));

    const QString out3 = dir.filePath(QStringLiteral("b.txt"));
    ASSERT_TRUE(t.ExportFile3(QStringLiteral("N;H;LAT;EH;TYPE;DATA;Q"), QString(), true, out3));
    // With the header flag, the field names go on the first line. Values are blank-separated when
    // no separator is given. Here a height of 1e20 becomes an empty field, and latitude is written
    // with 8 decimals.
    EXPECT_EQ(ReadAll(out3), QByteArray("N H LAT EH TYPE DATA Q\r\n"
                                        "1  0.00000000 0.000 0  \r\n"
                                        "G 0.000 52.12345679 130.123 7 d \r\n"));
    // Lines that come out empty are left out.
    ASSERT_TRUE(t.ExportFile3(QStringLiteral("DATA"), QStringLiteral(";"), false, out3));
    EXPECT_EQ(ReadAll(out3), QByteArray("d\r\n"));

    const QString out2 = dir.filePath(QStringLiteral("c.txt"));
    ASSERT_TRUE(t.ExportFile2(out2));
    EXPECT_TRUE(ReadAll(out2).startsWith("N\tX\tY\tH\tCODE\tLAT\tLON\tEH\tTYPE\tDATA\tXDATA\r\n"));

    EXPECT_FALSE(t.ExportFile(dir.filePath(QStringLiteral("no/such/dir/x.txt"))));

    int calls = 0;
    // The callback receives the 1-based row number as text. Setting cont to false stops the
    // export, which then returns false and leaves no file behind.
    t.ProgressCallbackProc = [&](int, const QString& pos, bool& cont) {
        ++calls;
        EXPECT_EQ(pos, QString::number(calls));
        cont = false;
    };
    EXPECT_FALSE(t.ExportFile(dir.filePath(QStringLiteral("stopped.txt"))));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("stopped.txt"))));
}
