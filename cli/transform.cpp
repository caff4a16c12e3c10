/*
 * Runs the transform command, which converts X Y coordinates from one coordinate system to
 * another. It parses --from, --to, the correction flag and an optional pair, then selects both
 * systems in the shared Geodesy state. It then converts either the single pair from the command
 * line or every line of standard input. TransformCoordinates converts x and y in place and leaves
 * the latitude and longitude in that state, and resultChars reads them there, so formatting must
 * follow each transform. The standard input path writes with stdio rather than through out, so out
 * is flushed before it starts and both are checked at the end.
 */
#include "cli/transform.h"

#include "common/numbers.h"
#include "geodesy/coordinate_systems.h"
#include "geodesy/poly1965.h"
#include "geodesy/projections.h"


#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>
#include <exception>
#include <optional>

namespace trelvio {

namespace {

// Same numbers as ExitDone, ExitUsage and ExitIo.
constexpr int kExitDone = 0;
constexpr int kExitUsage = 2;
constexpr int kExitInputOutput = 3;

const char kUsage[] =
    "usage: trelvio-cli transform --from SYSTEM --to SYSTEM [--correction-1965] [X Y]";

struct TransformOptions {
    QString from;
    QString to;
    bool correction1965 = false;
    QStringList coordinates;
    bool help = false;
};

// Returns the options, or an error text for a usage error.
std::optional<TransformOptions> ParseOptions(const QStringList& args, QString& error)
{
    TransformOptions o;
    for (int k = 0; k < args.size(); ++k) {
        const QString& a = args[k];
        if (a == QLatin1String("--from") || a == QLatin1String("--to")) {
            if (k + 1 >= args.size()) {
                error = QStringLiteral("%1 needs a system name").arg(a);
                return std::nullopt;
            }
            (a == QLatin1String("--from") ? o.from : o.to) = args[++k];
        } else if (a == QLatin1String("--correction-1965")) {
            o.correction1965 = true;
        } else if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            o.help = true;
        } else if (IsNumber(a)) {
            o.coordinates << a;
        } else {
            error = QStringLiteral("unexpected argument \"%1\"").arg(a);
            return std::nullopt;
        }
    }
    // With --help the other checks are skipped, so "--help" alone succeeds.
    if (o.help)
        return o;
    if (o.from.isEmpty() || o.to.isEmpty())
        error = QStringLiteral("both --from and --to are needed");
    else if (!o.coordinates.isEmpty() && o.coordinates.size() != 2)
        error = QStringLiteral("give both X and Y, or neither to read pairs from standard input");
    return error.isEmpty() ? std::optional<TransformOptions>(o) : std::nullopt;
}

// Splits a line at blanks, tabs and ";" into at most max fields; returns the count found,
// which may exceed max.
int splitFields(std::string_view line, std::string_view* fields, int max)
{
    int count = 0;
    size_t i = 0;
    // CR and LF count as separators, so the line feed that getline keeps and Windows line ends
    // never reach a field. "1.5;2.5\r\n" gives two fields.
    auto separator = [](char c) { return c == ' ' || c == '\t' || c == ';' || c == '\r' || c == '\n'; };
    while (i < line.size()) {
        while (i < line.size() && separator(line[i]))
            ++i;
        if (i == line.size())
            break;
        const size_t start = i;
        while (i < line.size() && !separator(line[i]))
            ++i;
        // Fields past max are counted but not stored: "1 2 3" returns 3, and the caller refuses
        // the line because the count is not 2.
        if (count < max)
            fields[count] = line.substr(start, i - start);
        ++count;
    }
    return count;
}

// Appends "x y latitude longitude" and a line feed to buf.
char* resultChars(char* p, char* end, double x, double y)
{
    // The latitude and longitude are whatever the last TransformCoordinates left in the shared
    // state.
    const GeodesyState& state = Geodesy();
    const double values[4] = {x, y, static_cast<double>(state.LastLatitude), static_cast<double>(state.LastLongitude)};
    const int decimals[4] = {4, 4, 9, 9};
    for (int k = 0; k < 4 && p; ++k) {
        if (k > 0)
            *p++ = ' ';
        // The limit end - 1 keeps one byte for the line feed. The loop stops once FormatFixedTo
        // returns nullptr.
        p = FormatFixedTo(p, end - 1, decimals[k], values[k]);
    }
    if (p)
        *p++ = '\n';
    return p;
}

// Converts one pair of texts into the result line in buf ("x y latitude longitude" and a line
// feed); returns its end, or nullptr with a reason when the pair is refused.
template <typename Text>
char* convertPair(const Text& xText, const Text& yText, char* buf, char* end, QString& error)
{
    double x = static_cast<double>(ParseFloat(xText));
    double y = static_cast<double>(ParseFloat(yText));
    try {
        // Converts x and y in place. An exception refuses just this pair, with its message as the
        // reason.
        TransformCoordinates(x, y);
    } catch (const std::exception& e) {
        error = QString::fromStdString(e.what());
        return nullptr;
    }
    char* lineEnd = resultChars(buf, end, x, y);
    if (!lineEnd)
        error = QStringLiteral("the result does not fit its line");
    return lineEnd;
}

// Pairs from in, one a line; blank lines are passed over. Works on bytes end to end, since a
// file of a million points is the common case.
bool ConvertStream(FILE* in, FILE* out, QTextStream& err)
{
    // A refused line makes the result false, but conversion continues with the next line.
    bool allRead = true;
    char* line = nullptr;
    size_t capacity = 0;
    ssize_t length = 0;
    std::vector<char> output;
    output.reserve(1 << 16);
    // Four numbers of up to 320 characters each (1e308 in full): the line always fits.
    char buf[2048];
    // getline grows line as needed. number counts blank lines too, so messages give the line's
    // true position.
    for (long number = 1; (length = ::getline(&line, &capacity, in)) != -1; ++number) {
        std::string_view fields[2];
        const int count = splitFields(std::string_view(line, static_cast<size_t>(length)), fields, 2);
        // A line holding only separators yields no fields and is skipped without an error.
        if (count == 0)
            continue;
        QString error;
        char* end = nullptr;
        if (count != 2 || !IsNumber(fields[0]) || !IsNumber(fields[1]))
            error = QStringLiteral("expected two numbers X Y");
        else
            end = convertPair(fields[0], fields[1], buf, buf + sizeof buf, error);
        if (!end) {
            err << "trelvio-cli: transform: standard input, line " << number << ": " << error << '\n';
            allRead = false;
            continue;
        }
        output.insert(output.end(), buf, end);
        // The buffer is written once less than sizeof buf of the 64 KiB reserve remains (past
        // 63488 bytes), so appending the next line never outgrows the reservation.
        if (output.size() > (1 << 16) - sizeof buf) {
            std::fwrite(output.data(), 1, output.size(), out);
            output.clear();
        }
    }
    // Frees getline's buffer; the bytes still buffered are written after it.
    std::free(line);
    std::fwrite(output.data(), 1, output.size(), out);
    return allRead;
}

} // namespace

int RunTransform(const QStringList& args, QTextStream& out, QTextStream& err)
{
    QString error;
    const std::optional<TransformOptions> options = ParseOptions(args, error);
    if (!options) {
        err << "trelvio-cli: transform: " << error << " (" << kUsage << ")\n";
        err.flush();
        return kExitUsage;
    }
    if (options->help) {
        out << kUsage << '\n'
            << "Prints \"x y latitude longitude\" in the target system (latitude and longitude "
               "on its datum).\n";
        out.flush();
        return kExitDone;
    }
    // The source is selected first, then the target, each with the correction flag.
    for (const auto& [name, select] : {std::pair{options->from, &SelectSourceSystem},
                                       std::pair{options->to, &SelectTargetSystem}}) {
        if (!select(name, options->correction1965)) {
            err << "trelvio-cli: transform: unknown coordinate system \"" << name << "\"\n";
            err.flush();
            return kExitUsage;
        }
    }
    const GeodesyState& state = Geodesy();
    if (state.Source.Apply1965Correction || state.Target.Apply1965Correction) {
        Set1965WarningHook([&err](const QString& text) {
            err << "trelvio-cli: transform: warning: " << text << '\n';
        });
        // The hook writes warnings to err; it captures err by reference, and err stays valid for
        // the whole command.
        Warn1965TableOnce();  // before any line, and once for all of them
    }
    bool ok = true;
    // Exactly two numbers give the single-pair path; otherwise standard input is read.
    if (options->coordinates.size() == 2) {
        char buf[2048];
        const char* end = convertPair(options->coordinates[0], options->coordinates[1], buf, buf + sizeof buf, error);
        ok = end != nullptr;
        if (ok)
            out << QLatin1String(buf, end - buf);
        else
            err << "trelvio-cli: transform: " << error << '\n';
    } else {
        // Flushed so anything already in out reaches stdout before ConvertStream writes to it
        // directly.
        out.flush();
        ok = ConvertStream(stdin, stdout, err);
    }
    out.flush();
    err.flush();
    // Both the text stream and stdio are checked, because the standard input path bypasses out.
    if (out.status() != QTextStream::Ok || std::fflush(stdout) != 0 || std::ferror(stdout)) {
        err << "trelvio-cli: transform: the results could not be written\n";
        err.flush();
        return kExitInputOutput;
    }
    // Any refused pair or line gives kExitInputOutput, even though the other lines were written.
    return ok ? kExitDone : kExitInputOutput;
}

} // namespace trelvio
