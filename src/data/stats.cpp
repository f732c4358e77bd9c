#include "data/stats.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "engine/core/real_chars.h"

void Stats::addValue(const std::string& key, const std::string& value) {
    values_[key] = value;
}

int Stats::getInt(const std::string& key, int def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    // strtol rather than atoi: atoi's result on overflow is undefined.
    const long v = std::strtol(it->second.c_str(), nullptr, 10);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

float Stats::getFloat(const std::string& key, float def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    // from_chars never looks at the locale (atof would read "1,5" in some of them);
    // it takes no blanks or '+', so those are skipped first as atof would.
    const std::string& s = it->second;
    std::size_t at = 0;
    while (at < s.size() && std::isspace(static_cast<unsigned char>(s[at]))) ++at;
    if (at < s.size() && s[at] == '+') ++at;
    // from_chars also takes "nan" and "inf", which are not numbers to a record.
    float out = 0.f;
    const auto result = eng::realFromChars(s.data() + at, s.data() + s.size(), out);
    return result.ec == std::errc() && std::isfinite(out) ? out : 0.f;
}
