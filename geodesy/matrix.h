#pragma once
// Complex numbers and a small dense matrix of complex elements with 1-based (column, row)
// addressing. The localization adjustment builds its normal equations with it.

#include <QString>

#include <memory>
#include <stdexcept>
#include <vector>

class QIODevice;

namespace trelvio {

struct Tcomplex {
    double r = 0;  // real part
    double i = 0;  // imaginary part
};

// Errors carry fixed English messages; nothing is caught inside the module.
class MatrixMathError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
class MatrixDivideByZero : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
class MatrixRangeError : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};
class MatrixStreamError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

Tcomplex MakeComplex(double re, double im);
void ComplexClear(Tcomplex& z);
bool ComplexIsZero(const Tcomplex& z);
Tcomplex ComplexAdd(const Tcomplex& a, const Tcomplex& b);
Tcomplex ComplexSub(const Tcomplex& a, const Tcomplex& b);
Tcomplex ComplexNeg(const Tcomplex& a);
Tcomplex ComplexMul(const Tcomplex& a, const Tcomplex& b);
// Throws MatrixDivideByZero when d is 0.
Tcomplex ComplexDiv(const Tcomplex& n, const Tcomplex& d);
double ComplexAbs(const Tcomplex& a);
// "3-2i", "2i", "0"; the real part in the shortest form of the user's locale.
QString ComplexToStr(const Tcomplex& a);

class TMatrix {
public:
    // x columns, y rows, every element 0.
    TMatrix(int x = 0, int y = 0);

    int ColCount() const { return Acol; }
    int RowCount() const { return Arow; }

    // Out-of-range positions leave value untouched / store nothing.
    void getvalues(int x, int y, Tcomplex& value) const;
    void setvalues(int x, int y, const Tcomplex& value);
    Tcomplex Items(int x, int y) const;

    // When on, setvalues stores real parts smaller in magnitude than 1e-20 as 0.
    bool CheckPrecision() const { return FCheckPrecision; }
    void SetCheckPrecision(bool on) { FCheckPrecision = on; }

    int ErrorLog = 0;     // 12 after LowTriangulation refused fewer columns than rows
    int ReverseCount = 0; // row or column swaps of the last LowTriangulation
    int ReverseBit = 0;   // parity of ReverseCount

    void Transposition();
    // Gauss-Jordan with partial pivoting on the real part. Throws MatrixMathError when not
    // square. Returns false when a zero pivot stopped the elimination: the matrix then holds
    // the partly reduced right-hand block, not an inverse.
    bool InvertMatrix();
    void CopyFromMatrix(const TMatrix& z);

    void AddRow();
    void InsertRow(int x);
    void InsertRows(int x, int rcount);
    void DeleteRow(int x);
    void AddCOl();
    void InsertCol(int x);
    void InsertCols(int x, int ccount);
    void DeleteCol(int x);
    void Exchange(int x1, int y1, int x2, int y2);
    void ExchangeRows(int y1, int y2);
    void ExchangeCols(int x1, int x2);
    void FlipVertical();
    void FlipHorizontal();
    // Grows by empty slots at the end of the slot list or shrinks by dropping slots from its
    // front; the remaining slots keep their order.
    void RecreateMatrix(int x, int y);
    void AddMatrix(const TMatrix& m);
    void SubMatrix(const TMatrix& m);
    void MulMatrixPerComplex(const Tcomplex& z);
    void DivMatrixPerComplex(const Tcomplex& z);
    void InvertSign();
    void FillMatrixWithValue(const Tcomplex& z);
    // 0 zero, 1 identity, 2 counting up, 3 counting down, 4 random reals, 5 random complex.
    void FillMatrix(int mode);
    void FillMatrixFromArray(const std::vector<Tcomplex>& values);
    void FillMatrixFromArrayEV(const std::vector<double>& values);
    void CopyRealFromMatrix(const TMatrix& z);
    void CopyImagineFromMatrix(const TMatrix& z);
    // Copies columns x1..x2, rows y1..y2 into part (resized); false and nothing done when the
    // block is not inside this matrix.
    bool TakeMatrixPart(int x1, int y1, int x2, int y2, TMatrix& part) const;
    // Copies part with its (1, 1) landing on (x, y); what falls outside is dropped.
    void PlaceMatrixPart(const TMatrix& part, int x, int y);
    // Square root of the sum of the element moduli.
    double Norma() const;
    Tcomplex FootStep() const;
    // Zero for a singular matrix; throws MatrixMathError when not square.
    Tcomplex Determinant() const;
    void LowTriangulation();
    void HighTriangulation();

    void SaveToStream(QIODevice& stream) const;
    void SaveToFile(const QString& name) const;
    void LoadFromStream(QIODevice& stream);
    void LoadFromFile(const QString& name);

private:
    friend std::unique_ptr<TMatrix> MultiplyMatrices(const TMatrix& A, const TMatrix& B);

    int Acol = 0;
    int Arow = 0;
    std::vector<Tcomplex> AItems;  // row by row; an exact zero is stored as +0 + 0i
    bool FCheckPrecision = false;

    std::size_t Index(int x, int y) const;
    bool Inside(int x, int y) const;
    const Tcomplex& At(int x, int y) const { return AItems[Index(x, y)]; }
    void Put(int x, int y, const Tcomplex& value);
    void CheckSameSize(const TMatrix& m) const;
    void ResizeLike(const TMatrix& z);
};

// C = A * B, B.ColCount() columns and A.RowCount() rows, each sum accumulated from 0 in
// order. Throws MatrixMathError when A's columns differ from B's rows.
std::unique_ptr<TMatrix> MultiplyMatrices(const TMatrix& A, const TMatrix& B);

} // namespace trelvio
