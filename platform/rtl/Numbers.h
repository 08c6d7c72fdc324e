// Numeric helpers: rounding, truncation and MulDiv.
#pragma once

#include <cstdint>

// Rounds to the nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
// Raises EInvalidOp for NaN, infinities and values outside the 64-bit range.
int64_t Round(double value);

// The integer part as a 64-bit integer, toward zero; EInvalidOp as Round.
int64_t Trunc(double value);

// The integer part as a double, toward zero.
double Int(double value);

// The fractional part, with the sign of the value.
double Frac(double value);

// a * b / c with a 64-bit intermediate, rounded to the nearest integer with halves
// away from zero. Answers -1 when c is 0 or the result does not fit an int.
int MulDiv(int a, int b, int c);

// Rounds a double to the nearest integer, halves to even, as a double (no range check).
double RoundHalfEven(double value);
