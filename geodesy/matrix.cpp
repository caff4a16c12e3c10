/*
 * Complex numbers and a dense complex matrix with 1-based (column, row) access, stored row by row
 * in AItems. Index and At give the element at column x and row y, and the arithmetic methods work
 * on AItems in place. Nearly every write goes through Normalized, so zero entries are stored as
 * plain zeros. Size changes rebuild AItems together with Acol and Arow, and every method keeps
 * AItems.size() == Acol * Arow. Shape and size problems are reported as exceptions:
 * MatrixMathError, MatrixDivideByZero, MatrixRangeError and MatrixStreamError. SaveToStream and
 * LoadFromStream write and read a little-endian binary form.
 */
#include "geodesy/matrix.h"

#include <QFile>
#include <QIODevice>
#include <QLocale>
#include <QRandomGenerator>
#include <QtEndian>

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>

namespace trelvio {

namespace {

const char kNotSquare[] = "Matrix Not Square.";

// Both parts equal to zero, including -0.0, become a default Tcomplex, so a stored negative zero
// does not survive.
Tcomplex Normalized(const Tcomplex& z)
{
    return ComplexIsZero(z) ? Tcomplex{} : z;
}

// Uses the default QLocale, so the decimal separator follows the locale.
QString ShortestText(double v)
{
    return QLocale().toString(v, 'g', QLocale::FloatingPointShortest);
}

// Little-endian binary form: length byte 3, "MME", header mark, version, columns, rows,
// then each element as real and imaginary IEEE doubles, row by row.
constexpr quint16 kHeaderMark = 9554;
constexpr quint16 kFormatVersion = 257;

template <typename T>
void WriteLittle(QByteArray& out, T value)
{
    const T le = qToLittleEndian(value);
    out.append(reinterpret_cast<const char*>(&le), sizeof le);
}

void WriteDouble(QByteArray& out, double value)
{
    WriteLittle(out, std::bit_cast<quint64>(value));
}

// Throws instead of returning short data, so each reader below either gets its full value or stops
// the load.
QByteArray ReadExactly(QIODevice& stream, qint64 size)
{
    QByteArray bytes = stream.read(size);
    if (bytes.size() != size)
        throw MatrixStreamError("Matrix data truncated");
    return bytes;
}

template <typename T>
T ReadLittle(QIODevice& stream)
{
    const QByteArray bytes = ReadExactly(stream, sizeof(T));
    return qFromLittleEndian<T>(bytes.constData());
}

double ReadDouble(QIODevice& stream)
{
    return std::bit_cast<double>(ReadLittle<quint64>(stream));
}

} // namespace

Tcomplex MakeComplex(double re, double im)
{
    return {re, im};
}

void ComplexClear(Tcomplex& z)
{
    z = {};
}

bool ComplexIsZero(const Tcomplex& z)
{
    return z.r == 0 && z.i == 0;
}

Tcomplex ComplexAdd(const Tcomplex& a, const Tcomplex& b)
{
    return {a.r + b.r, a.i + b.i};
}

Tcomplex ComplexSub(const Tcomplex& a, const Tcomplex& b)
{
    return {a.r - b.r, a.i - b.i};
}

Tcomplex ComplexNeg(const Tcomplex& a)
{
    return {-a.r, -a.i};
}

Tcomplex ComplexMul(const Tcomplex& a, const Tcomplex& b)
{
    return {a.r * b.r - a.i * b.i, a.r * b.i + b.r * a.i};
}

// Multiplies by the conjugate over |d|^2. Example: 1 / i gives q = 1, re = 0 and im = (0*0 - 1*1)
// / 1 = -1, that is -i.
Tcomplex ComplexDiv(const Tcomplex& n, const Tcomplex& d)
{
    const double q = d.r * d.r + d.i * d.i;
    if (q == 0) {
        throw MatrixDivideByZero("Evaluting Can't Complete Because Descriminant of "
                                 + ComplexToStr(d).toStdString() + " Equal Zero");
    }
    return {(d.r * n.r + d.i * n.i) / q, (n.i * d.r - n.r * d.i) / q};
}

double ComplexAbs(const Tcomplex& a)
{
    return std::sqrt(a.r * a.r + a.i * a.i);
}

// Example: 1+2i gives "1+2i", 0-2i gives "-2i", and an imaginary part of 1 still prints "1i".
QString ComplexToStr(const Tcomplex& a)
{
    if (ComplexIsZero(a))
        return QStringLiteral("0");
    QString text;
    if (a.r != 0)
        text = ShortestText(a.r);
    if (a.i != 0) {
        if (a.i > 0 && !text.isEmpty())
            text += QLatin1Char('+');
        text += ShortestText(a.i) + QLatin1Char('i');
    }
    return text;
}

TMatrix::TMatrix(int x, int y)
{
    RecreateMatrix(x, y);
}

// Row-major: with Acol = 3, column 2 of row 2 is index 1 + 1*3 = 4. No bounds check; callers use
// Inside or loop within the limits.
std::size_t TMatrix::Index(int x, int y) const
{
    return static_cast<std::size_t>(x - 1) + static_cast<std::size_t>(y - 1) * Acol;
}

bool TMatrix::Inside(int x, int y) const
{
    return x >= 1 && x <= Acol && y >= 1 && y <= Arow;
}

void TMatrix::Put(int x, int y, const Tcomplex& value)
{
    AItems[Index(x, y)] = Normalized(value);
}

// Out of range, value is left untouched.
void TMatrix::getvalues(int x, int y, Tcomplex& value) const
{
    if (Inside(x, y))
        value = At(x, y);
}

// Out-of-range writes are ignored. With FCheckPrecision set, only real parts below 1e-20 in
// magnitude are zeroed, never imaginary ones.
void TMatrix::setvalues(int x, int y, const Tcomplex& value)
{
    if (!Inside(x, y))
        return;
    Tcomplex v = value;
    if (FCheckPrecision && std::fabs(v.r) < 1e-20)
        v.r = 0;
    Put(x, y, v);
}

// Out of range, this returns v exactly as declared here, since getvalues doesn't write it.
Tcomplex TMatrix::Items(int x, int y) const
{
    Tcomplex v;
    getvalues(x, y, v);
    return v;
}

// C has B's column count and A's row count, and C(j, i) = sum over k of A(k, i) * B(j, k), i.e.
// row i of A times column j of B.
std::unique_ptr<TMatrix> MultiplyMatrices(const TMatrix& A, const TMatrix& B)
{
    if (A.Acol != B.Arow) {
        throw MatrixMathError("Operation can't complete because first matrix column count not "
                              "equal second matrix row count.");
    }
    auto C = std::make_unique<TMatrix>(B.Acol, A.Arow);
    for (int i = 1; i <= A.Arow; ++i) {
        for (int j = 1; j <= B.Acol; ++j) {
            Tcomplex sum;
            for (int k = 1; k <= A.Acol; ++k)
                sum = ComplexAdd(sum, ComplexMul(A.At(k, i), B.At(j, k)));
            C->Put(j, i, sum);
        }
    }
    return C;
}

// Element (x, y) moves to column y and row x of the new layout, which has Arow columns; the
// dimensions are swapped after the copy.
void TMatrix::Transposition()
{
    std::vector<Tcomplex> items(AItems.size());
    for (int y = 1; y <= Arow; ++y)
        for (int x = 1; x <= Acol; ++x)
            items[static_cast<std::size_t>(y - 1) + static_cast<std::size_t>(x - 1) * Arow] =
                At(x, y);
    AItems = std::move(items);
    std::swap(Acol, Arow);
}

// Gauss-Jordan elimination on the augmented matrix [A | I], which is n columns by 2n. Example:
// diag(2, 4) becomes diag(0.5, 0.25). The matrix must be square, otherwise MatrixMathError is
// thrown.
bool TMatrix::InvertMatrix()
{
    if (Acol != Arow)
        throw MatrixMathError(kNotSquare);
    const int n = Arow;
    // Identity to the right: columns n+1..2n.
    InsertCols(n, n);
    for (int k = 1; k <= n; ++k)
        Put(n + k, k, MakeComplex(1, 0));
    bool pivotZero = false;
    // The pivot is the row with the largest absolute real part in column i. Column i itself is
    // never rescaled or cleared, since later steps read only entries to the right of it.
    for (int i = 1; i <= n && !pivotZero; ++i) {
        int pivotRow = i;
        for (int e = i + 1; e <= n; ++e)
            if (std::fabs(At(i, e).r) > std::fabs(At(i, pivotRow).r))
                pivotRow = e;
        const Tcomplex pivot = At(i, pivotRow);
        if (ComplexIsZero(pivot)) {
            pivotZero = true;
            break;
        }
        if (pivotRow != i)
            for (int g = i; g <= 2 * n; ++g)
                Exchange(g, i, g, pivotRow);
        // Divides row i from column i+1 onward, so the pivot counts as 1 in the elimination below.
        for (int g = i + 1; g <= 2 * n; ++g)
            Put(g, i, ComplexDiv(At(g, i), pivot));
        for (int e = i + 1; e <= n; ++e)
            for (int g = i + 1; g <= 2 * n; ++g)
                Put(g, e, ComplexSub(At(g, e), ComplexMul(At(i, e), At(g, i))));
    }
    // Back substitution over the right half, from the bottom row up, using the normalized upper
    // triangle.
    if (!pivotZero) {
        for (int c = n + 1; c <= 2 * n; ++c)
            for (int r = n - 1; r >= 1; --r)
                for (int k = r + 1; k <= n; ++k)
                    Put(c, r, ComplexSub(At(c, r), ComplexMul(At(k, r), At(c, k))));
    }
    // The left half is dropped even after a zero pivot, leaving a partly reduced right half
    // together with the false result.
    for (int k = 1; k <= n; ++k)
        DeleteCol(1);
    return !pivotZero;
}

// With equal element counts only the dimensions are relabelled and the elements stay; callers then
// overwrite or merge them.
void TMatrix::ResizeLike(const TMatrix& z)
{
    if (AItems.size() == z.AItems.size()) {
        Acol = z.Acol;
        Arow = z.Arow;
    } else {
        RecreateMatrix(z.Acol, z.Arow);
    }
}

void TMatrix::CopyFromMatrix(const TMatrix& z)
{
    if (&z == this)
        return;
    ResizeLike(z);
    AItems = z.AItems;
}

void TMatrix::AddRow()
{
    InsertRows(Arow, 1);
}

void TMatrix::InsertRow(int x)
{
    InsertRows(x, 1);
}

// Inserts after row x: x = 0 puts the new rows at the top, x = Arow appends them. New elements are
// zero.
void TMatrix::InsertRows(int x, int rcount)
{
    if (x < 0 || x > Arow || rcount <= 0)
        return;
    AItems.insert(AItems.begin() + static_cast<std::ptrdiff_t>(x) * Acol,
                  static_cast<std::size_t>(rcount) * Acol, Tcomplex{});
    Arow += rcount;
}

void TMatrix::DeleteRow(int x)
{
    if (x < 1 || x > Arow)
        return;
    const auto first = AItems.begin() + static_cast<std::ptrdiff_t>(x - 1) * Acol;
    AItems.erase(first, first + Acol);
    --Arow;
}

void TMatrix::AddCOl()
{
    InsertCols(Acol, 1);
}

void TMatrix::InsertCol(int x)
{
    InsertCols(x, 1);
}

// Each row keeps its first x columns, then gets ccount zeros, then the rest; x = Acol appends at
// the right, as InvertMatrix relies on.
void TMatrix::InsertCols(int x, int ccount)
{
    if (x < 0 || x > Acol || ccount <= 0)
        return;
    std::vector<Tcomplex> items;
    items.reserve(static_cast<std::size_t>(Acol + ccount) * Arow);
    for (int y = 1; y <= Arow; ++y) {
        const auto row = AItems.begin() + static_cast<std::ptrdiff_t>(y - 1) * Acol;
        items.insert(items.end(), row, row + x);
        items.insert(items.end(), static_cast<std::size_t>(ccount), Tcomplex{});
        items.insert(items.end(), row + x, row + Acol);
    }
    AItems = std::move(items);
    Acol += ccount;
}

void TMatrix::DeleteCol(int x)
{
    if (x < 1 || x > Acol)
        return;
    // Erasing from the last row upward keeps Index valid for the remaining rows while Acol still
    // holds the old width.
    for (int y = Arow; y >= 1; --y)
        AItems.erase(AItems.begin() + static_cast<std::ptrdiff_t>(Index(x, y)));
    --Acol;
}

void TMatrix::Exchange(int x1, int y1, int x2, int y2)
{
    if (Inside(x1, y1) && Inside(x2, y2))
        std::swap(AItems[Index(x1, y1)], AItems[Index(x2, y2)]);
}

void TMatrix::ExchangeRows(int y1, int y2)
{
    if (y1 < 1 || y1 > Arow || y2 < 1 || y2 > Arow)
        return;
    for (int x = 1; x <= Acol; ++x)
        Exchange(x, y1, x, y2);
}

void TMatrix::ExchangeCols(int x1, int x2)
{
    if (x1 < 1 || x1 > Acol || x2 < 1 || x2 > Acol)
        return;
    for (int y = 1; y <= Arow; ++y)
        Exchange(x1, y, x2, y);
}

void TMatrix::FlipVertical()
{
    for (int y = 1; y <= Arow / 2; ++y)
        ExchangeRows(y, Arow + 1 - y);
}

void TMatrix::FlipHorizontal()
{
    for (int x = 1; x <= Acol / 2; ++x)
        ExchangeCols(x, Acol + 1 - x);
}

// Negative sizes clamp to 0. Growing adds zero elements at the end; shrinking removes elements
// from the front, keeping the last count of them. Either way the old values end up in new
// positions.
void TMatrix::RecreateMatrix(int x, int y)
{
    x = std::max(x, 0);
    y = std::max(y, 0);
    const std::size_t count = static_cast<std::size_t>(x) * static_cast<std::size_t>(y);
    if (count > AItems.size())
        AItems.resize(count);
    else
        AItems.erase(AItems.begin(), AItems.end() - static_cast<std::ptrdiff_t>(count));
    Acol = x;
    Arow = y;
}

void TMatrix::CheckSameSize(const TMatrix& m) const
{
    if (m.Acol != Acol || m.Arow != Arow)
        throw MatrixMathError("Appliyng Matrix Not Same Size");
}

void TMatrix::AddMatrix(const TMatrix& m)
{
    CheckSameSize(m);
    for (std::size_t k = 0; k < AItems.size(); ++k)
        AItems[k] = Normalized(ComplexAdd(AItems[k], m.AItems[k]));
}

void TMatrix::SubMatrix(const TMatrix& m)
{
    CheckSameSize(m);
    for (std::size_t k = 0; k < AItems.size(); ++k)
        AItems[k] = Normalized(ComplexSub(AItems[k], m.AItems[k]));
}

void TMatrix::MulMatrixPerComplex(const Tcomplex& z)
{
    for (Tcomplex& item : AItems)
        item = Normalized(ComplexMul(item, z));
}

void TMatrix::DivMatrixPerComplex(const Tcomplex& z)
{
    if (ComplexIsZero(z))
        throw MatrixDivideByZero("Evaluting Can't Complete Because Deviding By Zero");
    for (Tcomplex& item : AItems)
        item = Normalized(ComplexDiv(item, z));
}

void TMatrix::InvertSign()
{
    for (Tcomplex& item : AItems)
        item = Normalized(ComplexNeg(item));
}

void TMatrix::FillMatrixWithValue(const Tcomplex& z)
{
    std::fill(AItems.begin(), AItems.end(), Normalized(z));
}

// Modes: 0 zeros, 1 ones where the column index equals the row index, 2 values 1..n and 3 values
// n..1 in storage order, 4 random integral reals in [0, n), 5 the same for both parts.
void TMatrix::FillMatrix(int mode)
{
    const int n = Acol * Arow;
    QRandomGenerator* random = QRandomGenerator::global();
    const auto randomPart = [&] { return n > 0 ? double(random->bounded(n)) : 0.0; };
    for (int k = 0; k < n; ++k) {
        Tcomplex& item = AItems[static_cast<std::size_t>(k)];
        switch (mode) {
        case 0: item = {}; break;
        case 1: item = (k % Acol == k / Acol) ? MakeComplex(1, 0) : Tcomplex{}; break;
        case 2: item = MakeComplex(k + 1, 0); break;
        case 3: item = MakeComplex(n - k, 0); break;
        case 4: item = Normalized(MakeComplex(randomPart(), 0)); break;
        case 5: {
            const double re = randomPart();
            item = Normalized(MakeComplex(re, randomPart()));
            break;
        }
        // An unknown mode returns at the first element, leaving the matrix unchanged.
        default: return;
        }
    }
}

void TMatrix::FillMatrixFromArray(const std::vector<Tcomplex>& values)
{
    if (values.size() != AItems.size())
        throw MatrixRangeError("Comes Short elements in array.");
    std::transform(values.begin(), values.end(), AItems.begin(), Normalized);
}

void TMatrix::FillMatrixFromArrayEV(const std::vector<double>& values)
{
    if (values.size() != AItems.size())
        throw MatrixRangeError("Comes Short elements in array.");
    std::transform(values.begin(), values.end(), AItems.begin(),
                   [](double v) { return Normalized(MakeComplex(v, 0)); });
}

// After ResizeLike the imaginary parts kept here are the old ones, in their storage order.
void TMatrix::CopyRealFromMatrix(const TMatrix& z)
{
    ResizeLike(z);
    for (std::size_t k = 0; k < AItems.size(); ++k)
        AItems[k] = Normalized(MakeComplex(z.AItems[k].r, AItems[k].i));
}

void TMatrix::CopyImagineFromMatrix(const TMatrix& z)
{
    ResizeLike(z);
    for (std::size_t k = 0; k < AItems.size(); ++k)
        AItems[k] = Normalized(MakeComplex(AItems[k].r, z.AItems[k].i));
}

// The bounds are inclusive and 1-based; a bad range returns false and leaves part untouched.
bool TMatrix::TakeMatrixPart(int x1, int y1, int x2, int y2, TMatrix& part) const
{
    if (x1 < 1 || x1 > x2 || x2 > Acol || y1 < 1 || y1 > y2 || y2 > Arow)
        return false;
    TMatrix block(x2 - x1 + 1, y2 - y1 + 1);
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            block.Put(x - x1 + 1, y - y1 + 1, At(x, y));
    if (&part == this)
        return true;  // a part can't be written into the matrix it is read from
    part = std::move(block);
    return true;
}

// Elements falling outside this matrix are skipped, so a part may overhang the edges.
void TMatrix::PlaceMatrixPart(const TMatrix& part, int x, int y)
{
    const TMatrix source = part;  // part may be this matrix
    for (int j = 1; j <= source.Acol; ++j)
        for (int i = 1; i <= source.Arow; ++i)
            if (Inside(x + j - 1, y + i - 1))
                Put(x + j - 1, y + i - 1, source.At(j, i));
}

double TMatrix::Norma() const
{
    double sum = 0;
    for (const Tcomplex& item : AItems)
        sum += ComplexAbs(item);
    return std::sqrt(sum);
}

Tcomplex TMatrix::FootStep() const
{
    if (Acol != Arow)
        throw MatrixMathError(kNotSquare);
    Tcomplex sum;
    for (int k = 1; k <= Acol; ++k)
        sum = ComplexAdd(sum, At(k, k));
    return sum;
}

// Example: [[0,1],[1,0]] swaps its rows at column 1, which flips det to -1; both pivots are then
// 1, so the result is -1. A column with no non-zero pivot returns zero.
Tcomplex TMatrix::Determinant() const
{
    if (Acol != Arow)
        throw MatrixMathError(kNotSquare);
    // Gaussian elimination with partial pivoting by modulus on a copy; a column without a
    // non-zero pivot means the matrix is singular.
    TMatrix m = *this;
    Tcomplex det = MakeComplex(1, 0);
    for (int i = 1; i <= Arow; ++i) {
        int pivotRow = i;
        for (int r = i + 1; r <= Arow; ++r)
            if (ComplexAbs(m.At(i, r)) > ComplexAbs(m.At(i, pivotRow)))
                pivotRow = r;
        if (ComplexIsZero(m.At(i, pivotRow)))
            return {};
        if (pivotRow != i) {
            m.ExchangeRows(i, pivotRow);
            det = ComplexNeg(det);
        }
        const Tcomplex pivot = m.At(i, i);
        det = ComplexMul(det, pivot);
        for (int r = i + 1; r <= Arow; ++r) {
            const Tcomplex factor = ComplexDiv(m.At(i, r), pivot);
            for (int c = i; c <= Acol; ++c)
                m.Put(c, r, ComplexSub(m.At(c, r), ComplexMul(factor, m.At(c, i))));
        }
    }
    return Normalized(det);
}

// Zeroes the entries below the diagonal. With fewer columns than rows it only sets ErrorLog to 12
// and leaves the matrix unchanged. ReverseCount counts the swaps and ReverseBit holds their
// parity.
void TMatrix::LowTriangulation()
{
    if (Acol < Arow) {
        ErrorLog = 12;
        return;
    }
    ReverseCount = 0;
    ReverseBit = 0;
    for (int i = 1; i <= Arow - 1; ++i) {
        // A zero diagonal entry is replaced by swapping in a lower row that has a non-zero entry
        // in this column; if none exists, columns i and i+1 are swapped instead.
        if (ComplexIsZero(At(i, i))) {
            int swapRow = 0;
            for (int c = i + 1; c <= Arow && swapRow == 0; ++c)
                if (!ComplexIsZero(At(i, c)))
                    swapRow = c;
            if (swapRow != 0)
                ExchangeRows(i, swapRow);
            else
                ExchangeCols(i, i + 1);
            ++ReverseCount;
            ReverseBit ^= 1;
        }
        for (int c = i + 1; c <= Arow; ++c) {
            const Tcomplex factor = ComplexNeg(ComplexDiv(At(i, c), At(i, i)));
            for (int d = i; d <= Acol; ++d)
                Put(d, c, ComplexAdd(ComplexMul(At(d, i), factor), At(d, c)));
        }
    }
}

// Clears the entries above the diagonal from the bottom row up. A zero diagonal entry makes
// ComplexDiv throw MatrixDivideByZero.
void TMatrix::HighTriangulation()
{
    if (Acol < Arow) {
        ErrorLog = 12;
        return;
    }
    for (int r = Arow; r >= 2; --r) {
        for (int n = r - 1; n >= 1; --n) {
            const Tcomplex factor = ComplexNeg(ComplexDiv(At(r, n), At(r, r)));
            for (int c = Acol; c >= 1; --c)
                Put(c, n, ComplexAdd(At(c, n), ComplexMul(factor, At(c, r))));
        }
    }
}

// Layout: length byte, "MME", mark, version, then columns and rows as 32-bit values, which is 16
// header bytes, followed by 16 bytes per element.
void TMatrix::SaveToStream(QIODevice& stream) const
{
    QByteArray out;
    out.reserve(16 + static_cast<qsizetype>(AItems.size()) * 16);
    out.append(char(3));
    out.append("MME", 3);
    WriteLittle(out, kHeaderMark);
    WriteLittle(out, kFormatVersion);
    WriteLittle(out, static_cast<qint32>(Acol));
    WriteLittle(out, static_cast<qint32>(Arow));
    for (const Tcomplex& item : AItems) {
        WriteDouble(out, item.r);
        WriteDouble(out, item.i);
    }
    if (stream.write(out) != out.size())
        throw MatrixStreamError("Matrix could not be written");
}

void TMatrix::SaveToFile(const QString& name) const
{
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw MatrixStreamError("Cannot create file " + name.toStdString());
    SaveToStream(file);
}

void TMatrix::LoadFromStream(QIODevice& stream)
{
    if (stream.read(4) != QByteArray("\x03MME", 4))
        throw MatrixStreamError("Wrong signature of matrix");
    if (ReadLittle<quint16>(stream) != kHeaderMark)
        throw MatrixStreamError("Wrong header of matrix");
    if (ReadLittle<quint16>(stream) != kFormatVersion)
        throw MatrixStreamError("Version of file not supported");
    const qint32 cols = ReadLittle<qint32>(stream);
    const qint32 rows = ReadLittle<qint32>(stream);
    // The size check rejects negative sizes and element counts above INT_MAX before anything is
    // allocated.
    if (cols < 0 || rows < 0 || static_cast<std::int64_t>(cols) * rows > INT_MAX)
        throw MatrixStreamError("Wrong size of matrix");
    // Read into a fresh list so a truncated stream leaves this matrix as it was.
    const std::size_t count = static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows);
    std::vector<Tcomplex> items;
    // Capped so a header claiming a huge size reserves little; the vector grows only as elements
    // are actually read.
    items.reserve(std::min<std::size_t>(count, 1u << 16));
    for (std::size_t k = 0; k < count; ++k) {
        const double re = ReadDouble(stream);
        const double im = ReadDouble(stream);
        items.push_back(Normalized(MakeComplex(re, im)));
    }
    AItems = std::move(items);
    Acol = cols;
    Arow = rows;
}

void TMatrix::LoadFromFile(const QString& name)
{
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        throw MatrixStreamError("Cannot open file " + name.toStdString());
    LoadFromStream(file);
}

} // namespace trelvio
