#pragma once
// Number conversions shared by the input converters, safe on any field text.

#include <QString>

#include <cstdint>
#include <string_view>

namespace trelvio {

// A whole number written as optional sign and decimal digits that fits 32 bits; anything
// else (blanks, fractions, overflow, empty text) reads as 0.
std::int32_t StrictInt(QStringView text);
// The same over 8-bit text (bytes outside ASCII are not digits either).
std::int32_t StrictInt(std::string_view text);

// Narrowing that saturates to infinity instead of leaving the range undefined.
double ToDouble(long double value);
float ToFloat(long double value);

} // namespace trelvio
