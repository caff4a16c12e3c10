#pragma once
// Number text: fixed decimals with a point separator, lenient parsing of field values.

#include <QString>

#include <string_view>

namespace trelvio {

// Rounds to the nearest multiple of 10^d, ties to even. d outside -20..20 throws
// std::invalid_argument.
double RoundToDigits(double value, int d);

// Rounded fixed-point text, "." separator, no grouping, never "-0"; "+Inf", "-Inf", "Nan".
QString FormatFixed(int decimals, double value);
// FormatFixed's text put into target's own buffer when it has one with room (a value set for
// every point then takes no heap block each time).
void AssignFixed(QString& target, int decimals, double value);
// As FormatFixed without the explicit ties-to-even rounding step.
QString FormatFixedNoRound(int decimals, long double value);

// Lenient parse of the decimal notations met in raw files and dialogs. Never fails:
// text without digits reads as 0.
long double ParseFloat(const QString& text);
long double ParseFloat(QStringView text);

// The value of "0." followed by the text, as ParseFloat reads it; a run of up to 17 decimal
// digits (the fractional seconds of a raw-file angle) is read without building that text.
long double DigitsAsFraction(QStringView digits);

// Strict test: optional blanks, sign, digits, optional fraction and exponent ("," counts as ".").
bool IsNumber(const QString& text);

// The same over 8-bit text, for bulk readers that never build a QString.
long double ParseFloat(std::string_view text);
bool IsNumber(std::string_view text);
// FormatFixed's text written into [first, last); returns its end, or nullptr when it does not fit.
char* FormatFixedTo(char* first, char* last, int decimals, double value);

// A whole number in two digits at least, zero-padded ("07"), written at out (room for 12);
// returns the end.
char* TwoDigitsTo(char* out, int value);
// "hh:mm:ss" of a second of the day (0 to 86 399) written at out (room for 8); returns the end.
char* ClockTo(char* out, int secondOfDay);

// Degrees to the packed DDD.MMSSsssssssss notation of raw files.
QString DegToDmsText(double degrees);
// DegToDmsText's text written into [first, last); nullptr when it does not fit or the degrees
// are not finite or beyond whole degrees a long long holds (DegToDmsText writes those).
char* DegToDmsTo(char* first, char* last, double degrees);

} // namespace trelvio
