#include "engine/core/real_chars.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace eng {

namespace portable {

namespace {

// digits x 10^(exponent - digits + 1) as text strtod reads in any locale.
double readDigits(const std::string& digits, int exponent) {
    const std::string text = digits + "e" + std::to_string(exponent - static_cast<int>(digits.size()) + 1);
    return std::strtod(text.c_str(), nullptr);
}

// The decimal one unit above or below in the last digit, same digit count; false when
// the count would change (then that neighbour is not a candidate of this length).
bool neighbour(std::string digits, int step, std::string& out) {
    int i = static_cast<int>(digits.size()) - 1;
    for (; i >= 0; --i) {
        if (step > 0 && digits[static_cast<std::size_t>(i)] < '9') {
            ++digits[static_cast<std::size_t>(i)];
            break;
        }
        if (step < 0 && digits[static_cast<std::size_t>(i)] > '0') {
            --digits[static_cast<std::size_t>(i)];
            break;
        }
        digits[static_cast<std::size_t>(i)] = step > 0 ? '0' : '9';
    }
    if (i < 0 || digits[0] == '0') return false;
    out = digits;
    return true;
}

// The shortest decimal digits that read back as |value| (finite, non-zero) and the
// exponent of the first one: |value| = d.ddd x 10^exponent. printf's correctly
// rounded %e at growing precision finds them; 17 digits always read back. Next to a
// power of two the values above are twice as far apart as those below, so a decimal
// one unit off the nearest may read back when the nearest does not: both are tried.
void shortestDigits(double value, std::string& digits, int& exponent) {
    char buf[64];
    const double magnitude = std::fabs(value);
    for (int precision = 1; precision <= 17; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*e", precision - 1, magnitude);
        // "d.ddde+XX": the point may be another character in some locales; keep only digits.
        digits.clear();
        const char* p = buf;
        for (; *p && *p != 'e'; ++p)
            if (*p >= '0' && *p <= '9') digits += *p;
        exponent = *p == 'e' ? std::atoi(p + 1) : 0;
        if (precision == 17 || readDigits(digits, exponent) == magnitude) break;
        std::string other;
        if (neighbour(digits, +1, other) && readDigits(other, exponent) == magnitude) {
            digits = other;
            break;
        }
        if (neighbour(digits, -1, other) && readDigits(other, exponent) == magnitude) {
            digits = other;
            break;
        }
    }
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

// Plain decimals of |value|. A whole number whose shortest digits end before its
// units (1e23, 2^57) is written with its exact digits: they are as short or shorter
// than the padded digits, read back the same and are nearest to the value.
std::string fixedText(double value, const std::string& digits, int exponent) {
    const int count = static_cast<int>(digits.size());
    if (count < exponent + 1) {
        std::string exact(400, '\0');
        exact.resize(static_cast<std::size_t>(std::snprintf(exact.data(), exact.size(), "%.0f", std::fabs(value))));
        return exact;
    }
    if (exponent < 0) return "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    if (count == exponent + 1) return digits;
    return digits.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
           digits.substr(static_cast<std::size_t>(exponent + 1));
}

std::string scientificText(const std::string& digits, int exponent) {
    std::string out(1, digits[0]);
    if (digits.size() > 1) out += "." + digits.substr(1);
    char tail[16];
    std::snprintf(tail, sizeof tail, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return out + tail;
}

std::to_chars_result put(char* first, char* last, const std::string& text) {
    if (static_cast<std::size_t>(last - first) < text.size()) return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}

// Infinity, not-a-number and zero are written alike in every format.
bool specialText(double value, std::string& text) {
    const std::string sign = std::signbit(value) ? "-" : "";
    if (std::isnan(value)) text = sign + "nan";
    else if (std::isinf(value)) text = sign + "inf";
    else if (value == 0.0) text = sign + "0";
    else return false;
    return true;
}

bool startsWithNoCase(const char* p, const char* last, const char* word) {
    for (; *word; ++word, ++p)
        if (p == last || (*p | 0x20) != *word) return false;
    return true;
}

// The extent of the text std::from_chars would read, or first when nothing fits.
// Sets hasNonZeroDigit for a number whose digits are not all zero.
const char* scanReal(const char* first, const char* last, bool& hasNonZeroDigit, bool& isInfinity) {
    hasNonZeroDigit = false;
    isInfinity = false;
    const char* p = first;
    if (p != last && *p == '-') ++p;
    if (startsWithNoCase(p, last, "inf")) {
        isInfinity = true;
        return startsWithNoCase(p, last, "infinity") ? p + 8 : p + 3;
    }
    if (startsWithNoCase(p, last, "nan")) {
        const char* q = p + 3;
        if (q != last && *q == '(') {
            const char* r = q + 1;
            while (r != last && (std::isalnum(static_cast<unsigned char>(*r)) || *r == '_')) ++r;
            if (r != last && *r == ')') return r + 1;
        }
        return q;
    }
    int mantissaDigits = 0;
    auto digitsAt = [&](const char* q) {
        while (q != last && *q >= '0' && *q <= '9') {
            if (*q != '0') hasNonZeroDigit = true;
            ++mantissaDigits;
            ++q;
        }
        return q;
    };
    p = digitsAt(p);
    if (p != last && *p == '.') p = digitsAt(p + 1);
    if (mantissaDigits == 0) {
        hasNonZeroDigit = false;
        return first;
    }
    if (p != last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        if (q != last && (*q == '+' || *q == '-')) ++q;
        if (q != last && *q >= '0' && *q <= '9') {
            while (q != last && *q >= '0' && *q <= '9') ++q;
            p = q;
        }
    }
    return p;
}

template <class T>
std::from_chars_result fromChars(const char* first, const char* last, T& value) {
    bool nonZero = false;
    bool infinity = false;
    const char* end = scanReal(first, last, nonZero, infinity);
    if (end == first) return {first, std::errc::invalid_argument};
    // strtod reads up to a NUL and does accept what scanReal refused (blanks, '+', hex);
    // it is given exactly the accepted text.
    const std::string text(first, end);
    errno = 0;
    T parsed;
    if constexpr (sizeof(T) == sizeof(float)) parsed = std::strtof(text.c_str(), nullptr);
    else parsed = std::strtod(text.c_str(), nullptr);
    const bool overflow = std::isinf(parsed) && !infinity;
    const bool underflow = parsed == 0 && nonZero;
    if (overflow || underflow) return {end, std::errc::result_out_of_range};
    value = parsed;
    return {end, std::errc()};
}

} // namespace

std::to_chars_result realToChars(char* first, char* last, double value) {
    std::string text;
    if (!specialText(value, text)) {
        std::string digits;
        int exponent = 0;
        shortestDigits(value, digits, exponent);
        const std::string fixed = fixedText(value, digits, exponent);
        const std::string scientific = scientificText(digits, exponent);
        text = (std::signbit(value) ? "-" : "") + (scientific.size() < fixed.size() ? scientific : fixed);
    }
    return put(first, last, text);
}

std::to_chars_result realToCharsFixed(char* first, char* last, double value) {
    std::string text;
    if (!specialText(value, text)) {
        std::string digits;
        int exponent = 0;
        shortestDigits(value, digits, exponent);
        text = (std::signbit(value) ? "-" : "") + fixedText(value, digits, exponent);
    }
    return put(first, last, text);
}

std::from_chars_result realFromChars(const char* first, const char* last, double& value) {
    return fromChars(first, last, value);
}

std::from_chars_result realFromChars(const char* first, const char* last, float& value) {
    return fromChars(first, last, value);
}

} // namespace portable

// libstdc++ announces complete std::to_chars / std::from_chars (floating point
// included) with __cpp_lib_to_chars; libc++ of this era has only the integer forms.
#if defined(__cpp_lib_to_chars)

std::to_chars_result realToChars(char* first, char* last, double value) { return std::to_chars(first, last, value); }
std::to_chars_result realToCharsFixed(char* first, char* last, double value) {
    return std::to_chars(first, last, value, std::chars_format::fixed);
}
std::from_chars_result realFromChars(const char* first, const char* last, double& value) {
    return std::from_chars(first, last, value);
}
std::from_chars_result realFromChars(const char* first, const char* last, float& value) {
    return std::from_chars(first, last, value);
}

#else

std::to_chars_result realToChars(char* first, char* last, double value) {
    return portable::realToChars(first, last, value);
}
std::to_chars_result realToCharsFixed(char* first, char* last, double value) {
    return portable::realToCharsFixed(first, last, value);
}
std::from_chars_result realFromChars(const char* first, const char* last, double& value) {
    return portable::realFromChars(first, last, value);
}
std::from_chars_result realFromChars(const char* first, const char* last, float& value) {
    return portable::realFromChars(first, last, value);
}

#endif

} // namespace eng
