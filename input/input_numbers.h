#pragma once
// Number conversions shared by the input converters, safe on any field text.

#include <QString>

#include <cstdint>

namespace trelvio {

// A whole number written as optional sign and decimal digits that fits 32 bits; anything
// else (blanks, fractions, overflow, empty text) reads as 0.
std::int32_t StrictInt(QStringView text);

// Narrowing that saturates to infinity instead of leaving the range undefined.
double ToDouble(long double value);
float ToFloat(long double value);

} // namespace trelvio
