// Conversions between text and numbers. They accept the whole text or raise
// CParseError; none skips white space, and none depends on the process locale.
#pragma once

#include <cstdint>

#include "framework/core/String.h"

namespace vexa {

// An optional "+" or "-" (signed forms only), then digits of the base ("0"-"9",
// then "a"-"z" or "A"-"Z" for 10-35). A value outside the result type is an
// error, not a wrap-around.
int32_t parseInt(const String& text, int32_t base = 10);
uint32_t parseUInt(const String& text, int32_t base = 10);
int64_t parseInt64(const String& text, int32_t base = 10);
uint64_t parseUInt64(const String& text, int32_t base = 10);
// Any framework exception gives the default.
int32_t parseIntOr(const String& text, int32_t defaultValue, int32_t base = 10);

// Not empty, and only the decimal digits "0"-"9".
bool isDigits(const String& text);

String intToString(int32_t value);
String int64ToString(int64_t value);

// An optional sign, digits with an optional "." (at least one digit in all),
// then an optional exponent written with "e", "E", "d" or "D".
double parseDouble(const String& text);
// The "%g" form: six significant digits.
String doubleToString(double value);

}  // namespace vexa
