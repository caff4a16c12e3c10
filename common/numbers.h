#pragma once
// Number text: fixed decimals with a point separator, lenient parsing of field values.

#include <QString>

namespace trelvio {

// Rounds to the nearest multiple of 10^d, ties to even. d outside -20..20 throws
// std::invalid_argument.
double RoundToDigits(double value, int d);

// Rounded fixed-point text, "." separator, no grouping, never "-0"; "+Inf", "-Inf", "Nan".
QString FormatFixed(int decimals, double value);
// As FormatFixed without the explicit ties-to-even rounding step.
QString FormatFixedNoRound(int decimals, long double value);

// Lenient parse of the decimal notations met in raw files and dialogs. Never fails:
// text without digits reads as 0.
long double ParseFloat(const QString& text);

// Strict test: optional blanks, sign, digits, optional fraction and exponent ("," counts as ".").
bool IsNumber(const QString& text);

// Degrees to the packed DDD.MMSSsssssssss notation of raw files.
QString DegToDmsText(double degrees);

} // namespace trelvio
