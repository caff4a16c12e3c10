/*
 * Supplies the 1965 correction coefficients and evaluates the polynomial. Current1965Table reads
 * the table once from the catalogue folder into the shared GeodesyState. If the folder or file
 * can't be had, it falls back to the constant and linear terms built into this file, and keeps the
 * reason in Poly1965Warning. Is1965TableComplete and the warning functions check whether higher
 * terms exist. Warn1965TableOnce reports an incomplete table once per process through the hook or
 * Prompts. Apply1965Polynomial combines a table set with the fixed centres and scale of
 * kPoly1965Parameters.
 */
#include "geodesy/poly1965.h"

#include "common/files.h"
#include "common/numbers.h"
#include "common/prompts.h"
#include "common/text.h"

#include <QStringList>

#include <memory>
#include <stdexcept>

namespace trelvio {

namespace {

struct LeadingCoefficients {
    long double a00, a10, a01, b00, b10, b01;
};

// The constant and linear terms as published, [direction - 1][zone - 1].
constexpr LeadingCoefficients kPublished[2][5] = {
    {{0.0193539931273024L, 315754.537279187L, -1.38993070640004L, 0.358936079010725L,
      0.168909843307879L, 315754.558771577L},
     {-0.228710236388213L, 272681.097774881L, 0.835147508736656L, 0.177893946875018L,
      -0.052373795085327L, 272681.317840819L},
     {-0.0394883170273723L, 265600.133920747L, -0.264292175803163L, -0.158008214542041L,
      -0.384414331362868L, 265599.986656736L},
     {-0.0204449835840226L, 295415.190942296L, -0.148996306207909L, 0.0306879938048835L,
      -0.471530691472123L, 295416.483981288L},
     {0.230404078005761L, 213399.833419461L, -0.226763145801663L, 0.063371115445086L,
      0.368644940394128L, 213400.288972192L}},
    {{-0.0193726745221114L, 315755.75275317L, 1.3903661936672L, -0.359050173874956L,
      -0.168964497118843L, 315755.725269754L},
     {0.228731583493221L, 272681.374403635L, -0.83507502512335L, -0.17790390278591L,
      0.0538636572929119L, 272681.153975298L},
     {0.0394317490691277L, 265598.243625884L, 0.264694417207604L, 0.158016496734093L,
      0.385158902821457L, 265598.39076651L},
     {0.0204540343240172L, 295417.655245046L, 0.146476681163776L, -0.0304947711180302L,
      0.473577860775177L, 295416.356978541L},
     {-0.230398038123317L, 213399.142272135L, 0.226662587128039L, -0.0633650327433464L,
      -0.368705856503215L, 213398.686655655L}},
};

void CheckSet(int zone, int direction)
{
    if (zone < 1 || zone > 5 || direction < 1 || direction > 2)
        throw std::invalid_argument("no 1965 parameter set for zone " + std::to_string(zone)
                                    + ", direction " + std::to_string(direction));
}

// Strict small whole number in [low, high]; -1 when the text is anything else.
int ReadIndex(const QString& text, int low, int high)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    // toInt accepts a leading plus sign, so it is rejected separately to keep indices strictly
    // unsigned digits.
    return ok && value >= low && value <= high && !text.startsWith(QLatin1Char('+')) ? value : -1;
}

// Parses one coefficient line into the table; returns an error text, empty when fine.
QString ReadCoefficientLine(const QStringList& f, Poly1965Table& table,
                            std::array<bool, 2 * 5 * 2 * 17 * 17>& seen)
{
    if (f.size() != 6)
        return QStringLiteral("expected: direction zone A|B i j value");
    const int direction = ReadIndex(f[0], 1, 2);
    const int zone = ReadIndex(f[1], 1, 5);
    if (direction < 0 || zone < 0)
        return QStringLiteral("direction must be 1 or 2 and zone 1 to 5");
    if (f[2] != QLatin1String("A") && f[2] != QLatin1String("B"))
        return QStringLiteral("table must be A or B");
    // The allowed powers depend on the set, so direction and zone must be valid before i and j are
    // checked. Zone 5 stops at 12, the others at 16.
    const int degree = kPoly1965Parameters[direction - 1][zone - 1].degree;
    const int i = ReadIndex(f[3], 0, degree);
    const int j = ReadIndex(f[4], 0, degree);
    if (i < 0 || j < 0 || i + j > degree)
        return QStringLiteral("powers i, j must satisfy i + j <= %1").arg(degree);
    if (!IsNumber(f[5]))
        return QStringLiteral("unreadable value \"%1\"").arg(f[5]);
    const bool isA = f[2] == QLatin1String("A");
    // Flattens (direction, zone, table, i, j) into one slot of seen. For example, direction 2,
    // zone 3, B, i 1, j 2 gives ((((1*5+2)*2+1)*17+1)*17+2 = 4354.
    const std::size_t key = ((((direction - 1) * 5 + (zone - 1)) * 2 + (isA ? 0 : 1)) * 17 + i) * 17
                            + j;
    // Duplicates are caught per slot, so an A and a B entry with the same powers do not clash.
    if (seen[key])
        return QStringLiteral("coefficient given twice");
    seen[key] = true;
    Poly1965Coefficients& set = table.at(direction, zone);
    (isA ? set.A : set.B)[i][j] = ParseFloat(f[5]);
    return {};
}

} // namespace

Poly1965Table Published1965Table()
{
    // Starts value-initialised, so every term above the linear ones stays 0.
    Poly1965Table table;
    for (int d = 1; d <= 2; ++d) {
        for (int z = 1; z <= 5; ++z) {
            const LeadingCoefficients& c = kPublished[d - 1][z - 1];
            Poly1965Coefficients& set = table.at(d, z);
            set.A[0][0] = c.a00;
            set.A[1][0] = c.a10;
            set.A[0][1] = c.a01;
            set.B[0][0] = c.b00;
            set.B[1][0] = c.b10;
            set.B[0][1] = c.b01;
        }
    }
    return table;
}

bool Load1965Table(const QString& path, Poly1965Table& table, QString& error)
{
    QStringList lines;
    if (!ReadTextLines(path, lines, &error))
        return false;
    // The file is parsed into a fresh zeroed table, so entries the file omits are 0. The caller's
    // table changes only when every line passed.
    auto loaded = std::make_unique<Poly1965Table>();
    // Each of the two tables holds 2*5*2*17*17 = 5780 long doubles, so both are allocated on the
    // heap.
    auto seen = std::make_unique<std::array<bool, 2 * 5 * 2 * 17 * 17>>();
    for (int n = 0; n < lines.size(); ++n) {
        const QStringList fields = SplitTokens(lines[n], 0, 1001);
        // Blank lines and lines whose first field starts with "#" are skipped. The line number in
        // errors still counts them, since n indexes the raw lines.
        if (fields.isEmpty() || fields[0].startsWith(QLatin1Char('#')))
            continue;
        const QString problem = ReadCoefficientLine(fields, *loaded, *seen);
        if (!problem.isEmpty()) {
            error = QStringLiteral("%1, line %2: %3").arg(path).arg(n + 1).arg(problem);
            return false;
        }
    }
    table = *loaded;
    return true;
}

const Poly1965Table& Current1965Table()
{
    GeodesyState& state = Geodesy();
    // Built only on the first call. Later calls return the cached table even if the file changes.
    if (!state.Poly1965) {
        auto table = std::make_shared<Poly1965Table>();
        QString error;
        if (!LocateProjectionFolder()) {
            error = QStringLiteral("the coordinate-system catalogue folder was not found");
        } else {
            const QString path = state.ProjectionFolder + QLatin1Char('/')
                                 + QLatin1String(kPoly1965FileName);
            // On success any stale text in error is dropped, so only a real failure leads to the
            // fallback below.
            if (Load1965Table(path, *table, error))
                error.clear();
        }
        if (!error.isEmpty()) {
            *table = Published1965Table();
            state.Poly1965Warning = error;
        }
        state.Poly1965 = std::move(table);
    }
    return *state.Poly1965;
}

bool Is1965TableComplete(const Poly1965Table& table)
{
    for (int d = 1; d <= 2; ++d) {
        for (int z = 1; z <= 5; ++z) {
            const Poly1965Coefficients& set = table.at(d, z);
            const int degree = kPoly1965Parameters[d - 1][z - 1].degree;
            bool higher = false;
            for (int i = 0; i <= degree && !higher; ++i)
                for (int j = i == 0 ? 2 : i == 1 ? 1 : 0; j <= degree - i && !higher; ++j)
                    higher = set.A[i][j] != 0 || set.B[i][j] != 0;
            // One set without a higher term makes the whole table incomplete.
            if (!higher)
                return false;
        }
    }
    return true;
}

bool Current1965TableComplete()
{
    return Is1965TableComplete(Current1965Table());
}

QString Current1965TableWarning()
{
    if (Current1965TableComplete())
        return {};
    QString text = QStringLiteral(
        "the 1965 correction table holds only the leading coefficients, so results are "
        "decimetres from 1965 coordinates in use");
    const QString& reason = Geodesy().Poly1965Warning;
    if (!reason.isEmpty())
        text += QStringLiteral(" (%1)").arg(reason);
    return text;
}

namespace {

Warning1965Hook& WarningHook()
{
    static Warning1965Hook hook;
    return hook;
}

} // namespace

void Set1965WarningHook(Warning1965Hook hook)
{
    WarningHook() = std::move(hook);
}

void Warn1965TableOnce()
{
    GeodesyState& state = Geodesy();
    if (state.Poly1965Warned)
        return;
    // The flag is set before the check, so a call with a complete table also uses up the single
    // warning.
    state.Poly1965Warned = true;
    const QString text = Current1965TableWarning();
    if (text.isEmpty())
        return;
    // An empty std::function is false, so the default path shows the message through Prompts.
    if (WarningHook())
        WarningHook()(text);
    else
        Prompts().showMessage(text);
}

GridPoint Apply1965Polynomial(const Poly1965Table& table, GridPoint p, int zone, int direction)
{
    CheckSet(zone, direction);
    const Poly1965Parameters& s = kPoly1965Parameters[direction - 1][zone - 1];
    const Poly1965Coefficients& c = table.at(direction, zone);
    // Input is shifted to the set's input centre and scaled by k, keeping u and v small before
    // powers up to the set's degree are taken.
    const long double u = (p.x - s.x0in) * s.k;
    const long double v = (p.y - s.y0in) * s.k;
    GridPoint out{s.x0out, s.y0out};
    // up holds u^i and vq holds v^j, built up by multiplication. This runs terms with i+j at most
    // degree: 153 for degree 16, 91 for degree 12.
    long double up = 1;
    for (int i = 0; i <= s.degree; ++i) {
        long double vq = 1;
        for (int j = 0; j <= s.degree - i; ++j) {
            out.x += (up * vq) * c.A[i][j];
            out.y += (up * vq) * c.B[i][j];
            vq *= v;
        }
        up *= u;
    }
    return out;
}

GridPoint Apply1965Polynomial(GridPoint p, int zone, int direction)
{
    // Checked before Current1965Table, so a bad zone or direction throws without triggering the
    // first file read.
    CheckSet(zone, direction);
    return Apply1965Polynomial(Current1965Table(), p, zone, direction);
}

} // namespace trelvio
