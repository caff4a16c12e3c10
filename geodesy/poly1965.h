#pragma once
// The 1965 correction polynomial. Coordinates of the 1965 system as catalogues and field data
// hold them differ from the projection formulas by up to several decimetres; a fixed
// polynomial per zone and direction bridges the two:
//   direction 1: projection result -> 1965 coordinates in use,
//   direction 2: 1965 coordinates in use -> what the inverse projection expects.
//
// The centres and scale of each set are constants below. The coefficient tables are
// installation data read once from "poly1965.txt" in the catalogue folder, one coefficient a
// line: direction zone table(A|B) i j value, where A gives the northing, B the easting and
// entry [i][j] multiplies u^i v^j. Entries the file does not list are 0.

#include "geodesy/projections.h"

#include <QString>

#include <array>
#include <functional>

namespace trelvio {

inline constexpr int kPoly1965MaxDegree = 16;
inline constexpr char kPoly1965FileName[] = "poly1965.txt";

struct Poly1965Parameters {
    int degree;       // total degree N
    long double k;    // normalisation, per metre
    long double x0in, y0in;    // subtracted from the input
    long double x0out, y0out;  // added to the output
};

// [direction - 1][zone - 1].
inline constexpr Poly1965Parameters kPoly1965Parameters[2][5] = {
    {{16, 0.00000316701285208058L, 5517488.50603L, 4598889.1111L, 5517488.53158L, 4598889.14168L},
     {16, 0.00000366728860991941L, 5796241.28401L, 4559496.86327L, 5796241.21486L, 4559496.99075L},
     {16, 0.00000376506426727652L, 5970419.49328L, 3548547.30784L, 5970419.3611L, 3548547.29359L},
     {16, 0.00000338504778871894L, 5619707.60717L, 3751470.35185L, 5619707.74836L, 3751470.26874L},
     {12, 0.00000468604484483043L, 908669.91787L, 244104.09992L, 908670.18005L, 244104.06678L}},
    {{16, 0.00000316700906695084L, 5517488.53158L, 4598889.14168L, 5517488.50603L, 4598889.1111L},
     {16, 0.00000366728281183833L, 5796241.21486L, 4559496.99075L, 5796241.28401L, 4559496.86327L},
     {16, 0.00000376507921820784L, 5970419.3611L, 3548547.29359L, 5970419.49328L, 3548547.30784L},
     {16, 0.00000338505646756076L, 5619707.74836L, 3751470.26874L, 5619707.60717L, 3751470.35185L},
     {12, 0.0000046860488749539L, 908670.18005L, 244104.06678L, 908669.91787L, 244104.09992L}},
};

using Poly1965Matrix = std::array<std::array<long double, kPoly1965MaxDegree + 1>,
                                  kPoly1965MaxDegree + 1>;

struct Poly1965Coefficients {
    Poly1965Matrix A{};  // output northing
    Poly1965Matrix B{};  // output easting
};

struct Poly1965Table {
    Poly1965Coefficients Sets[2][5]{};  // [direction - 1][zone - 1]
    const Poly1965Coefficients& at(int direction, int zone) const
    {
        return Sets[direction - 1][zone - 1];
    }
    Poly1965Coefficients& at(int direction, int zone) { return Sets[direction - 1][zone - 1]; }
};

// The constant and linear coefficients as published, every higher one 0.
Poly1965Table Published1965Table();

// Reads a coefficient file. A line that is empty or whose first field begins with "#" is a
// comment. Any malformed line, an entry beyond the set's degree or an entry given twice
// rejects the whole file: error names the file and the line.
bool Load1965Table(const QString& path, Poly1965Table& table, QString& error);

// The table in use: read once from the catalogue folder; the published coefficients when the
// folder or the file can't be had (Geodesy().Poly1965Warning then says why).
const Poly1965Table& Current1965Table();

// Whether every set of the table carries terms beyond the constant and linear ones. With the
// leading coefficients alone, results are decimetres from the 1965 coordinates in use.
bool Is1965TableComplete(const Poly1965Table& table);
// The same for the table in use (reads it on first use).
bool Current1965TableComplete();
// What to tell the user about the table in use; empty when it is complete.
QString Current1965TableWarning();

// Where the warning about an incomplete table goes. The default (an empty hook) shows it with
// Prompts().showMessage; a front end may install its own.
using Warning1965Hook = std::function<void(const QString&)>;
void Set1965WarningHook(Warning1965Hook hook);
// Hands the warning to the hook the first time in the process that the correction is applied
// with an incomplete table; later calls do nothing. TransformCoordinates calls it whenever a
// slot applies the correction.
void Warn1965TableOnce();

// Evaluates the polynomial, powers and terms in the fixed order (i ascending, then j), in
// extended precision. Throws std::invalid_argument for a zone outside 1..5 or a direction
// other than 1 and 2.
GridPoint Apply1965Polynomial(const Poly1965Table& table, GridPoint p, int zone, int direction);
GridPoint Apply1965Polynomial(GridPoint p, int zone, int direction);

} // namespace trelvio
