// Real numbers to and from text, without the locale, exactly as std::to_chars and
// std::from_chars write and read them. Where the C++ library has their floating-point
// forms (the desktop build) these forward to them; where it lacks them (the
// WebAssembly build's library) the portable versions below do the same work.
#pragma once

#include <charconv>

namespace eng {

// As std::to_chars(first, last, value): the shortest text that reads back as value,
// fixed or scientific, whichever is shorter (fixed on a tie). "inf", "-inf", "nan".
std::to_chars_result realToChars(char* first, char* last, double value);
// As std::to_chars(first, last, value, std::chars_format::fixed): the shortest text
// in plain decimals that reads back as value (at most about 330 characters).
std::to_chars_result realToCharsFixed(char* first, char* last, double value);
// As std::from_chars(first, last, value) with the general format: an optional '-',
// digits with an optional point and exponent, "inf", "infinity" or "nan"; no blanks,
// no '+', no hexadecimal. A number beyond the type (or one that rounds to zero) gives
// std::errc::result_out_of_range and leaves value unchanged.
std::from_chars_result realFromChars(const char* first, const char* last, double& value);
std::from_chars_result realFromChars(const char* first, const char* last, float& value);

// The portable versions, always built so that tests can hold them to the library's.
namespace portable {
std::to_chars_result realToChars(char* first, char* last, double value);
std::to_chars_result realToCharsFixed(char* first, char* last, double value);
std::from_chars_result realFromChars(const char* first, const char* last, double& value);
std::from_chars_result realFromChars(const char* first, const char* last, float& value);
} // namespace portable

} // namespace eng
