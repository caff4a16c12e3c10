// Complex numbers and the matrix: the operations of the least-squares road and the binary form.

#include "geodesy/matrix.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QLocale>
#include <QTemporaryDir>

using namespace trelvio;

namespace {

// Builds a matrix from values given row by row. The constructor takes the column count first, so
// FromRows(3, 2, ...) makes two rows of three.
TMatrix FromRows(int cols, int rows, const std::vector<double>& values)
{
    TMatrix m(cols, rows);
    m.FillMatrixFromArrayEV(values);
    return m;
}

// Element (x, y), 1-based with x the column, is compared with index (y-1)*ColCount + x-1 of
// rowByRow; in a 3x2 matrix (3, 2) is index 5. Every imaginary part must be exactly zero.
void ExpectReal(const TMatrix& m, const std::vector<double>& rowByRow, double tolerance = 1e-12)
{
    // ASSERT leaves the helper at once when the sizes differ, so the loop never indexes past
    // rowByRow.
    ASSERT_EQ(static_cast<std::size_t>(m.ColCount() * m.RowCount()), rowByRow.size());
    for (int y = 1; y <= m.RowCount(); ++y)
        for (int x = 1; x <= m.ColCount(); ++x) {
            const Tcomplex v = m.Items(x, y);
            EXPECT_NEAR(v.r, rowByRow[(y - 1) * m.ColCount() + x - 1], tolerance) << x << "," << y;
            EXPECT_EQ(v.i, 0) << x << "," << y;
        }
}

// Pins the default QLocale to C for each test and restores the system locale afterwards, so the
// decimal texts checked below do not depend on the machine.
class CLocale : public ::testing::Test {
protected:
    void SetUp() override { QLocale::setDefault(QLocale::c()); }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }
};

} // namespace

TEST_F(CLocale, ComplexArithmeticAndText)
{
    const Tcomplex a = MakeComplex(3, -2);
    const Tcomplex b = MakeComplex(1, 4);
    const Tcomplex p = ComplexMul(a, b);  // (3 - 2i)(1 + 4i) = 11 + 10i
    EXPECT_EQ(p.r, 11);
    EXPECT_EQ(p.i, 10);
    // Dividing the product by b must give a back; DOUBLE_EQ is used because the division rounds.
    const Tcomplex q = ComplexDiv(p, b);
    EXPECT_DOUBLE_EQ(q.r, 3);
    EXPECT_DOUBLE_EQ(q.i, -2);
    EXPECT_DOUBLE_EQ(ComplexAbs(MakeComplex(3, 4)), 5);

    struct Case {
        Tcomplex z;
        const char* text;
    };
    // A zero part is dropped, the imaginary part carries its own sign, a lone -i keeps its 1
    // ("-1i"), and an all-zero number prints "0".
    for (const Case& c : {Case{{3, -2}, "3-2i"}, Case{{0, 2}, "2i"}, Case{{0, 0}, "0"},
                          Case{{0, -1}, "-1i"}, Case{{1.5, 0.25}, "1.5+0.25i"},
                          Case{{-0.1, 0}, "-0.1"}})
        EXPECT_EQ(ComplexToStr(c.z), c.text);

    try {
        ComplexDiv(a, MakeComplex(0, 0));
        FAIL() << "no error";
    } catch (const MatrixDivideByZero& e) {
        EXPECT_STREQ(e.what(), "Evaluting Can't Complete Because Descriminant of 0 Equal Zero");
    }
}

TEST(Matrix, ElementsAndBounds)
{
    TMatrix m(3, 2);
    EXPECT_EQ(m.ColCount(), 3);
    EXPECT_EQ(m.RowCount(), 2);
    ExpectReal(m, {0, 0, 0, 0, 0, 0});
    // setvalues and Items take the column, then the row, both counted from 1.
    m.setvalues(3, 2, MakeComplex(7, 1));
    EXPECT_EQ(m.Items(3, 2).r, 7);
    EXPECT_EQ(m.Items(3, 2).i, 1);
    // The sign-bit check below fails if -0.0 is stored as given, so the slot must read back as +0.
    m.setvalues(3, 2, MakeComplex(-0.0, 0));  // a zero empties the slot
    EXPECT_TRUE(ComplexIsZero(m.Items(3, 2)));
    EXPECT_FALSE(std::signbit(m.Items(3, 2).r));

    Tcomplex v = MakeComplex(9, 9);
    // Each pair is one step outside the 3x2 bounds. getvalues must leave v at 9, and setvalues
    // must write nothing, as the final all-zero check shows.
    for (const auto& [x, y] : {std::pair{0, 1}, std::pair{4, 1}, std::pair{1, 0}, std::pair{1, 3}}) {
        m.getvalues(x, y, v);
        EXPECT_EQ(v.r, 9);
        m.setvalues(x, y, MakeComplex(1, 1));  // ignored
    }
    ExpectReal(m, {0, 0, 0, 0, 0, 0});
}

TEST(Matrix, Transposition)
{
    TMatrix m(3, 5);
    // After the transpose, element (x, y) of the 5x3 result holds (x-1)*3+y; for example, (2, 1)
    // holds 4, the old (1, 2).
    m.FillMatrix(2);  // 1..15 row by row
    m.Transposition();
    EXPECT_EQ(m.ColCount(), 5);
    EXPECT_EQ(m.RowCount(), 3);
    for (int y = 1; y <= 3; ++y)
        for (int x = 1; x <= 5; ++x)
            EXPECT_EQ(m.Items(x, y).r, (x - 1) * 3 + y);

    // A transpose with one dimension of 1: a single column of four becomes a single row.
    TMatrix row(1, 4);
    row.FillMatrix(2);
    row.Transposition();
    EXPECT_EQ(row.ColCount(), 4);
    EXPECT_EQ(row.RowCount(), 1);
    ExpectReal(row, {1, 2, 3, 4});
}

TEST(Matrix, MultiplyAndItsSizeError)
{
    const TMatrix a = FromRows(3, 2, {1, 2, 3, 4, 5, 6});
    const TMatrix b = FromRows(2, 3, {7, 8, 9, 10, 11, 12});
    // Row 1 of a dotted with column 1 of b is 1*7+2*9+3*11 = 58.
    const auto c = MultiplyMatrices(a, b);
    EXPECT_EQ(c->ColCount(), 2);
    EXPECT_EQ(c->RowCount(), 2);
    ExpectReal(*c, {58, 64, 139, 154});
    try {
        // a has three columns but the second operand has two rows, so the product is refused.
        MultiplyMatrices(a, FromRows(3, 2, {1, 2, 3, 4, 5, 6}));
        FAIL() << "no error";
    } catch (const MatrixMathError& e) {
        EXPECT_STREQ(e.what(), "Operation can't complete because first matrix column count not "
                               "equal second matrix row count.");
    }
}

TEST(Matrix, Inverse)
{
    // The determinant of [[2,1],[1,3]] is 5, so the inverse is [[3,-1],[-1,2]]/5.
    TMatrix m = FromRows(2, 2, {2, 1, 1, 3});
    EXPECT_TRUE(m.InvertMatrix());
    ExpectReal(m, {0.6, -0.2, -0.2, 0.4}, 1e-15);

    TMatrix swap = FromRows(2, 2, {0, 1, 1, 0});  // the pivot search must take row 2
    EXPECT_TRUE(swap.InvertMatrix());
    ExpectReal(swap, {0, 1, 1, 0});

    // InvertMatrix works in place, so a copy is kept to check that original times inverse is the
    // identity.
    TMatrix three = FromRows(3, 3, {4, -2, 1, -2, 4, -2, 1, -2, 4});
    const TMatrix original = three;
    ASSERT_TRUE(three.InvertMatrix());
    ExpectReal(*MultiplyMatrices(original, three), {1, 0, 0, 0, 1, 0, 0, 0, 1}, 1e-14);

    // The second row is twice the first, so the call returns false instead of throwing, and the
    // size stays 2x2.
    TMatrix singular = FromRows(2, 2, {1, 2, 2, 4});
    EXPECT_FALSE(singular.InvertMatrix());
    EXPECT_EQ(singular.ColCount(), 2);

    TMatrix wide(3, 2);
    EXPECT_THROW(wide.InvertMatrix(), MatrixMathError);
}

// The normal equations of a least-squares line fit: (A'A)^-1 A'l.
TEST(Matrix, LeastSquaresRoad)
{
    // Fitting y = s*x + c: each row of a is (x, 1) and l holds y. By hand, the means are 1.5 and
    // 4.05, so s = 10.2/5 = 2.04 and c = 4.05 - 2.04*1.5 = 0.99.
    const std::vector<std::pair<double, double>> points{{0, 1}, {1, 3.1}, {2, 4.9}, {3, 7.2}};
    TMatrix a(2, 4);
    TMatrix l(1, 4);
    for (int k = 1; k <= 4; ++k) {
        a.setvalues(1, k, MakeComplex(points[k - 1].first, 0));
        a.setvalues(2, k, MakeComplex(1, 0));
        l.setvalues(1, k, MakeComplex(points[k - 1].second, 0));
    }
    // CopyFromMatrix gives at a's 2-column, 4-row shape before the transpose, so the 1x1 start
    // size does not matter.
    TMatrix at(1, 1);
    at.CopyFromMatrix(a);
    at.Transposition();
    auto normal = MultiplyMatrices(at, a);
    // normal is the 2x2 A'A. After the in-place inversion, multiplying by A' and then by l gives
    // one column: the slope in row 1 and the intercept in row 2.
    ASSERT_TRUE(normal->InvertMatrix());
    const auto solution = MultiplyMatrices(*MultiplyMatrices(*normal, at), l);
    // Slope and intercept of the least-squares line through the points.
    EXPECT_NEAR(solution->Items(1, 1).r, 2.04, 1e-12);
    EXPECT_NEAR(solution->Items(1, 2).r, 0.99, 1e-12);
}

TEST(Matrix, RowsColumnsAndParts)
{
    TMatrix m = FromRows(3, 2, {1, 2, 3, 4, 5, 6});
    // The new zero row goes on top and the new zero column goes after the three existing ones.
    m.InsertRow(0);
    m.InsertCol(3);
    ExpectReal(m, {0, 0, 0, 0, 1, 2, 3, 0, 4, 5, 6, 0});
    // Deletion counts from 1: row 1 is the inserted zero row and column 4 the inserted zero
    // column.
    m.DeleteRow(1);
    m.DeleteCol(4);
    m.DeleteCol(9);  // outside: nothing
    ExpectReal(m, {1, 2, 3, 4, 5, 6});
    // Both flips together reverse the row-major order. Swapping rows 1 and 2 and columns 1 and 3
    // then restores it.
    m.FlipHorizontal();
    m.FlipVertical();
    ExpectReal(m, {6, 5, 4, 3, 2, 1});
    m.ExchangeRows(1, 2);
    m.ExchangeCols(1, 3);
    ExpectReal(m, {1, 2, 3, 4, 5, 6});

    TMatrix part;
    // Columns 2 to 3 of rows 1 to 2 give 2, 3, 5, 6. A corner in column 4 lies outside the three
    // columns, so the call returns false.
    EXPECT_TRUE(m.TakeMatrixPart(2, 1, 3, 2, part));
    ExpectReal(part, {2, 3, 5, 6});
    EXPECT_FALSE(m.TakeMatrixPart(2, 1, 4, 2, part));
    // With its top-left corner at column 3, row 2, only the part's first element, 2, lands inside.
    m.PlaceMatrixPart(part, 3, 2);  // what falls outside is dropped
    ExpectReal(m, {1, 2, 3, 4, 5, 2});

    // Resizing keeps the list order and drops from the front.
    m.RecreateMatrix(2, 2);
    // Six elements shrink to four: 1 and 2 go, and 3, 4, 5, 2 fill the new rows in order.
    ExpectReal(m, {3, 4, 5, 2});

    // The 5x5 target takes the 2x2 size of its source, since ExpectReal asserts the element count.
    TMatrix copy(5, 5);
    copy.CopyFromMatrix(m);
    ExpectReal(copy, {3, 4, 5, 2});
}

TEST(Matrix, ElementwiseOperations)
{
    TMatrix m = FromRows(2, 2, {1, 2, 3, 4});
    // 1,2,3,4 plus ones gives 2,3,4,5; subtracting 0,0,0,1 gives 2,3,4,4.
    m.AddMatrix(FromRows(2, 2, {1, 1, 1, 1}));
    m.SubMatrix(FromRows(2, 2, {0, 0, 0, 1}));
    ExpectReal(m, {2, 3, 4, 4});
    EXPECT_THROW(m.AddMatrix(TMatrix(2, 3)), MatrixMathError);
    // Multiplying by i turns 2 into 2i; dividing by i brings back the real values.
    m.MulMatrixPerComplex(MakeComplex(0, 1));
    EXPECT_EQ(m.Items(1, 1).i, 2);
    m.DivMatrixPerComplex(MakeComplex(0, 1));
    ExpectReal(m, {2, 3, 4, 4});
    EXPECT_THROW(m.DivMatrixPerComplex(MakeComplex(0, 0)), MatrixDivideByZero);
    m.InvertSign();
    ExpectReal(m, {-2, -3, -4, -4});
    // The expected -6 is the sum of the diagonal, -2 and -4.
    EXPECT_EQ(m.FootStep().r, -6);
    EXPECT_DOUBLE_EQ(m.Determinant().r, (-2) * (-4) - (-3) * (-4));
    // sqrt(13) equals sqrt(4 + 9), built from the first row's -2 and -3.
    EXPECT_DOUBLE_EQ(m.Norma(), std::sqrt(13.0));
    EXPECT_THROW(m.FillMatrixFromArrayEV({1, 2, 3}), MatrixRangeError);

    TMatrix eye(3, 3);
    // Mode 1 gives the identity; mode 3 counts down from 9 row by row.
    eye.FillMatrix(1);
    ExpectReal(eye, {1, 0, 0, 0, 1, 0, 0, 0, 1});
    eye.FillMatrix(3);
    ExpectReal(eye, {9, 8, 7, 6, 5, 4, 3, 2, 1});
    // The rows 9..1 are linearly dependent, so the determinant is zero and is returned as a value,
    // not thrown.
    EXPECT_EQ(eye.Determinant().r, 0);  // singular: zero, not an error
    // Expanding along the first row: -2*(1*3) + 1*(1*1) = -5.
    EXPECT_DOUBLE_EQ(FromRows(3, 3, {0, 2, 1, 1, 0, 0, 0, 1, 3}).Determinant().r, -5);
    EXPECT_THROW(TMatrix(2, 3).Determinant(), MatrixMathError);
}

TEST(Matrix, Triangulation)
{
    // The first pivot is zero, so elimination must swap rows once, which is recorded in
    // ReverseCount and ReverseBit.
    TMatrix m = FromRows(3, 3, {0, 2, 1, 1, 0, 0, 0, 1, 3});
    m.LowTriangulation();
    EXPECT_EQ(m.ReverseCount, 1);
    EXPECT_EQ(m.ReverseBit, 1);
    for (int y = 2; y <= 3; ++y)
        for (int x = 1; x < y; ++x)
            EXPECT_EQ(m.Items(x, y).r, 0) << x << "," << y;
    // det = -(product of the diagonal) after one swap.
    EXPECT_DOUBLE_EQ(-(m.Items(1, 1).r * m.Items(2, 2).r * m.Items(3, 3).r), -5);
    // HighTriangulation also clears above the diagonal, leaving only the diagonal non-zero.
    m.HighTriangulation();
    for (int y = 1; y <= 3; ++y)
        for (int x = 1; x <= 3; ++x) {
            if (x != y) {
                EXPECT_NEAR(m.Items(x, y).r, 0, 1e-15) << x << "," << y;
            }
        }

    // Two columns and three rows: the error is recorded in ErrorLog instead of being thrown.
    TMatrix tall(2, 3);
    tall.LowTriangulation();
    EXPECT_EQ(tall.ErrorLog, 12);
}

TEST(Matrix, BinaryFormRoundTripAndChecks)
{
    TMatrix m(2, 3);
    m.FillMatrix(2);
    // The last element is made complex, so the round trip must keep both parts.
    m.setvalues(2, 3, MakeComplex(-1.25, 0.5));
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    m.SaveToStream(buffer);
    const QByteArray bytes = buffer.data();
    // The stream holds 16 header bytes, then two 8-byte doubles for each of the six elements: 16 +
    // 96.
    ASSERT_EQ(bytes.size(), 16 + 6 * 16);
    EXPECT_EQ(bytes.left(4), QByteArray("\x03MME", 4));
    EXPECT_EQ(bytes.mid(4, 4), QByteArray("\x52\x25\x01\x01", 4));  // 9554, 257
    EXPECT_EQ(bytes.mid(8, 8), QByteArray("\x02\x00\x00\x00\x03\x00\x00\x00", 8));
    EXPECT_EQ(bytes.mid(16, 8), QByteArray("\x00\x00\x00\x00\x00\x00\xf0\x3f", 8));  // 1.0

    QTemporaryDir tmp;
    m.SaveToFile(tmp.filePath("m.bin"));
    // loaded starts 1x1, so its 2x3 size must come from the file.
    TMatrix loaded(1, 1);
    loaded.LoadFromFile(tmp.filePath("m.bin"));
    EXPECT_EQ(loaded.ColCount(), 2);
    EXPECT_EQ(loaded.RowCount(), 3);
    EXPECT_EQ(loaded.Items(2, 3).r, -1.25);
    EXPECT_EQ(loaded.Items(2, 3).i, 0.5);
    // (1, 2) is element 3 of the row-by-row numbering.
    EXPECT_EQ(loaded.Items(1, 2).r, 3);

    struct Case {
        int offset;
        char value;
        const char* message;
    };
    // Each case changes one byte of a fresh copy of the good stream and expects the load to stop
    // with that message.
    for (const Case& c : {Case{1, 'X', "Wrong signature of matrix"},
                          Case{4, 0, "Wrong header of matrix"},
                          Case{6, 2, "Version of file not supported"},
                          Case{11, char(0x80), "Wrong size of matrix"}}) {
        QByteArray bad = bytes;
        bad[c.offset] = c.value;
        QBuffer in(&bad);
        in.open(QIODevice::ReadOnly);
        try {
            loaded.LoadFromStream(in);
            // ADD_FAILURE, not FAIL, so the loop goes on to the remaining cases.
            ADD_FAILURE() << c.message;
        } catch (const MatrixStreamError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    // Cutting three bytes leaves the last double incomplete, so the read must fail.
    QByteArray truncated = bytes.left(bytes.size() - 3);
    QBuffer in(&truncated);
    in.open(QIODevice::ReadOnly);
    EXPECT_THROW(loaded.LoadFromStream(in), MatrixStreamError);
    EXPECT_EQ(loaded.Items(2, 3).r, -1.25);  // untouched by the failed load
}
