// The 1965 correction polynomial: evaluation, the coefficient file and its use in transforms.

#include "geodesy/coordinate_systems.h"
#include "geodesy/poly1965.h"
#include "geodesy/projections.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>

using namespace trelvio;

namespace {

class Poly1965 : public ::testing::Test {
protected:
    void SetUp() override { ResetGeodesy(); }
    void TearDown() override { ResetGeodesy(); }
};

QString ShippedDataFolder()
{
    return QDir(QStringLiteral(TRELVIO_TEST_DATA "/../../data")).absolutePath();
}

void WriteFile(const QString& path, const QByteArray& text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

} // namespace

TEST_F(Poly1965, CentreGivesTheConstantTerms)
{
    const GridPoint p =
        Apply1965Polynomial(Published1965Table(), GridPoint{5517488.50603L, 4598889.1111L}, 1, 1);
    EXPECT_NEAR(double(p.x), 5517488.5509339931, 1e-9);
    EXPECT_NEAR(double(p.y), 4598889.5006160790, 1e-9);
}

// With the published coefficients only, the result is the linear form in u (northing) and
// v (easting); coefficients copied from the published parameter sets.
TEST_F(Poly1965, LinearTermsPairNorthingWithUAndEastingWithV)
{
    struct Case {
        int direction, zone;
        long double k, x0in, y0in, x0out, y0out, a00, a10, a01, b00, b10, b01;
    };
    const Case cases[] = {
        {1, 2, 0.00000366728860991941L, 5796241.28401L, 4559496.86327L, 5796241.21486L,
         4559496.99075L, -0.228710236388213L, 272681.097774881L, 0.835147508736656L,
         0.177893946875018L, -0.052373795085327L, 272681.317840819L},
        {2, 5, 0.0000046860488749539L, 908670.18005L, 244104.06678L, 908669.91787L,
         244104.09992L, -0.230398038123317L, 213399.142272135L, 0.226662587128039L,
         -0.0633650327433464L, -0.368705856503215L, 213398.686655655L},
    };
    for (const Case& c : cases) {
        const GridPoint in{c.x0in + 20000, c.y0in - 15000};
        const long double u = (in.x - c.x0in) * c.k;
        const long double v = (in.y - c.y0in) * c.k;
        const GridPoint p = Apply1965Polynomial(Published1965Table(), in, c.zone, c.direction);
        EXPECT_NEAR(double(p.x), double(c.x0out + c.a00 + c.a10 * u + c.a01 * v), 1e-8);
        EXPECT_NEAR(double(p.y), double(c.y0out + c.b00 + c.b10 * u + c.b01 * v), 1e-8);
        // The linear coefficient of a coordinate on itself is about 1/k: within 0.7 m.
        EXPECT_LT(std::fabs(double(p.x - in.x)), 0.7);
        EXPECT_LT(std::fabs(double(p.y - in.y)), 0.7);
    }
}

// Higher entries: [i][j] multiplies u^i v^j, and zone 5 stops at degree 12.
TEST_F(Poly1965, HigherEntriesFollowTheirPowers)
{
    Poly1965Table table;  // all zero
    table.at(1, 3).A[2][1] = 1000;
    table.at(1, 3).B[1][3] = -500;
    table.at(2, 5).A[13][0] = 1e9;   // beyond zone 5's degree: never read
    table.at(2, 5).B[12][0] = 2;
    const Poly1965Parameters& s3 = kPoly1965Parameters[0][2];
    const GridPoint in3{s3.x0in + 30000, s3.y0in + 40000};
    const long double u = (in3.x - s3.x0in) * s3.k;
    const long double v = (in3.y - s3.y0in) * s3.k;
    const GridPoint p3 = Apply1965Polynomial(table, in3, 3, 1);
    EXPECT_NEAR(double(p3.x), double(s3.x0out + 1000 * u * u * v), 1e-9);
    EXPECT_NEAR(double(p3.y), double(s3.y0out - 500 * u * v * v * v), 1e-9);

    const Poly1965Parameters& s5 = kPoly1965Parameters[1][4];
    const GridPoint in5{s5.x0in + 50000, s5.y0in};
    const long double u5 = (in5.x - s5.x0in) * s5.k;
    const GridPoint p5 = Apply1965Polynomial(table, in5, 5, 2);
    EXPECT_NEAR(double(p5.x), double(s5.x0out), 1e-9);
    EXPECT_NEAR(double(p5.y), double(s5.y0out + 2 * std::pow(u5, 12)), 1e-9);

    EXPECT_THROW(Apply1965Polynomial(table, in5, 6, 1), std::invalid_argument);
    EXPECT_THROW(Apply1965Polynomial(table, in5, 1, 3), std::invalid_argument);
}

// Forth and back inside a zone: the two published directions are near inverses.
TEST_F(Poly1965, DirectionsUndoEachOtherNearTheCentre)
{
    const Poly1965Table table = Published1965Table();
    for (int zone = 1; zone <= 5; ++zone) {
        const Poly1965Parameters& s = kPoly1965Parameters[0][zone - 1];
        const GridPoint start{s.x0in + 10000, s.y0in - 10000};
        const GridPoint back =
            Apply1965Polynomial(table, Apply1965Polynomial(table, start, zone, 1), zone, 2);
        EXPECT_NEAR(double(back.x), double(start.x), 3e-3) << zone;
        EXPECT_NEAR(double(back.y), double(start.y), 3e-3) << zone;
    }
}

TEST_F(Poly1965, ShippedFileHoldsThePublishedTable)
{
    Poly1965Table loaded;
    QString error;
    ASSERT_TRUE(Load1965Table(ShippedDataFolder() + "/poly1965.txt", loaded, error))
        << error.toStdString();
    const Poly1965Table published = Published1965Table();
    for (int d = 1; d <= 2; ++d)
        for (int z = 1; z <= 5; ++z)
            for (int i = 0; i <= kPoly1965MaxDegree; ++i)
                for (int j = 0; j <= kPoly1965MaxDegree; ++j) {
                    EXPECT_NEAR(double(loaded.at(d, z).A[i][j]), double(published.at(d, z).A[i][j]),
                                1e-9);
                    EXPECT_NEAR(double(loaded.at(d, z).B[i][j]), double(published.at(d, z).B[i][j]),
                                1e-9);
                }
}

TEST_F(Poly1965, MalformedFilesAreRejectedWithTheirLine)
{
    struct Case {
        const char* text;
        int line;
    };
    const Case cases[] = {
        {"# ok\n1 1 A 0 0 1\n1 1 C 0 0 1\n", 3},
        {"1 5 A 13 0 1\n", 1},          // beyond degree 12
        {"1 1 B 16 1 1\n", 1},          // beyond degree 16
        {"1 1 A 0 0 1\n1 1 A 0 0 2\n", 2},  // twice
        {"1 1 A 0 0 x\n", 1},
        {"3 1 A 0 0 1\n", 1},
        {"1 0 A 0 0 1\n", 1},
        {"1 1 A 0 -1 1\n", 1},
        {"1 1 A 0 0\n", 1},
    };
    QTemporaryDir tmp;
    for (const Case& c : cases) {
        const QString path = tmp.filePath("p.txt");
        WriteFile(path, c.text);
        Poly1965Table table;
        table.at(1, 1).A[0][0] = 42;
        QString error;
        EXPECT_FALSE(Load1965Table(path, table, error)) << c.text;
        EXPECT_TRUE(error.contains(QStringLiteral("line %1:").arg(c.line))) << error.toStdString();
        EXPECT_EQ(table.at(1, 1).A[0][0], 42) << "a rejected file leaves the table alone";
    }
}

// A complete table dropped into the catalogue folder is used without any code change; without
// a readable file the published coefficients are used and the reason is kept.
TEST_F(Poly1965, TableInUseComesFromTheCatalogueFolder)
{
    QTemporaryDir tmp;
    WriteFile(tmp.filePath("proj.txt"), "1992 0 0 1 1 2180\n");
    WriteFile(tmp.filePath("poly1965.txt"), "1 4 A 0 0 0.5\n1 4 B 1 1 1e5\n");
    Geodesy().ProjectionFolder = tmp.path();
    const Poly1965Parameters& s = kPoly1965Parameters[0][3];
    const GridPoint in{s.x0in + 1000, s.y0in + 2000};
    const GridPoint p = Apply1965Polynomial(in, 4, 1);
    EXPECT_NEAR(double(p.x), double(s.x0out + 0.5), 1e-9);
    EXPECT_NEAR(double(p.y), double(s.y0out + 1e5 * (1000 * s.k) * (2000 * s.k)), 1e-9);
    EXPECT_TRUE(Geodesy().Poly1965Warning.isEmpty());

    ResetGeodesy();
    QFile::remove(tmp.filePath("poly1965.txt"));
    Geodesy().ProjectionFolder = tmp.path();
    const GridPoint q = Apply1965Polynomial(in, 4, 1);
    const GridPoint expected = Apply1965Polynomial(Published1965Table(), in, 4, 1);
    EXPECT_EQ(q.x, expected.x);
    EXPECT_EQ(q.y, expected.y);
    EXPECT_TRUE(Geodesy().Poly1965Warning.contains("poly1965.txt"));
}

// TransformCoordinates corrects the source with direction 2 and the target with direction 1,
// the zone taken from the sixth character of the name.
TEST_F(Poly1965, TransformAppliesTheCorrectionOfEachSlot)
{
    Geodesy().ProjectionFolder = ShippedDataFolder();
    const Poly1965Table& table = Current1965Table();
    const GridPoint start{5600000, 4650000};

    ASSERT_TRUE(SelectSourceSystem("1965/2", false));
    ASSERT_TRUE(SelectTargetSystem("1992", false));
    const GridPoint corrected = Apply1965Polynomial(table, start, 2, 2);
    double xPlain = double(corrected.x), yPlain = double(corrected.y);
    TransformCoordinates(xPlain, yPlain);
    ASSERT_TRUE(SelectSourceSystem("1965/2", true));
    double x = double(start.x), y = double(start.y);
    TransformCoordinates(x, y);
    EXPECT_NEAR(x, xPlain, 1e-6);
    EXPECT_NEAR(y, yPlain, 1e-6);

    ASSERT_TRUE(SelectSourceSystem("1992", false));
    ASSERT_TRUE(SelectTargetSystem("1965/3", false));
    double xt = 600000, yt = 300000;
    TransformCoordinates(xt, yt);
    const GridPoint expected = Apply1965Polynomial(table, GridPoint{xt, yt}, 3, 1);
    ASSERT_TRUE(SelectTargetSystem("1965/3", true));
    double xc = 600000, yc = 300000;
    TransformCoordinates(xc, yc);
    EXPECT_NEAR(xc, double(expected.x), 1e-6);
    EXPECT_NEAR(yc, double(expected.y), 1e-6);
    EXPECT_GT(std::hypot(xc - xt, yc - yt), 0.01);

    // A name that asks for the correction but has no zone digit in its sixth character.
    ASSERT_TRUE(SelectTargetSystem("1965 UTM zone 34N", true));
    double xe = 600000, ye = 300000;
    EXPECT_THROW(TransformCoordinates(xe, ye), std::invalid_argument);
}

// A table is complete when every set carries a term beyond the constant and linear ones; the
// warning about an incomplete one reaches the hook once per process, and only when a transform
// applies the correction.
TEST_F(Poly1965, IncompleteTableIsWarnedOnceWhenTheCorrectionIsApplied)
{
    Poly1965Table table = Published1965Table();
    EXPECT_FALSE(Is1965TableComplete(table));
    for (int d = 1; d <= 2; ++d)
        for (int z = 1; z <= 5; ++z)
            table.at(d, z).B[d == 1 ? 2 : 0][d == 1 ? 0 : 2] = 1e-3;  // u^2 or v^2
    EXPECT_TRUE(Is1965TableComplete(table));
    table.at(2, 5).B[0][2] = 0;
    table.at(2, 5).A[13][0] = 1;  // beyond zone 5's degree: does not count
    EXPECT_FALSE(Is1965TableComplete(table));

    QStringList warnings;
    Set1965WarningHook([&warnings](const QString& text) { warnings << text; });
    Geodesy().ProjectionFolder = ShippedDataFolder();
    ASSERT_TRUE(SelectSourceSystem("1992", false));
    ASSERT_TRUE(SelectTargetSystem("1965/2", false));
    double x = 600000, y = 600000;
    TransformCoordinates(x, y);
    EXPECT_TRUE(warnings.isEmpty()) << "no correction applied";
    ASSERT_TRUE(SelectTargetSystem("1965/2", true));
    for (int k = 0; k < 3; ++k) {
        x = 600000, y = 600000;
        TransformCoordinates(x, y);
    }
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].contains("only the leading coefficients")) << warnings[0].toStdString();

    // A complete table in the catalogue folder: no warning.
    ResetGeodesy();
    warnings.clear();
    QTemporaryDir tmp;
    WriteFile(tmp.filePath("proj.txt"), "1992 0 0 1 1 2180\n");
    QByteArray text;
    for (int d = 1; d <= 2; ++d)
        for (int z = 1; z <= 5; ++z)
            text += QStringLiteral("%1 %2 A 2 0 1e-3\n").arg(d).arg(z).toUtf8();
    WriteFile(tmp.filePath("poly1965.txt"), text);
    Geodesy().ProjectionFolder = tmp.path();
    EXPECT_TRUE(Current1965TableComplete());
    ASSERT_TRUE(SelectSourceSystem("1992", false));
    ASSERT_TRUE(SelectTargetSystem("1965/2", true));
    x = 600000, y = 600000;
    TransformCoordinates(x, y);
    EXPECT_TRUE(warnings.isEmpty());
    Set1965WarningHook({});
}
