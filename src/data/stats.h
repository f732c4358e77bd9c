// Stats: one record of the stats catalog. Every key of its data dictionary is kept as
// text; each reader asks for the keys it knows, with its own default, so a new key in
// a data file needs no code here.
#pragma once

#include <string>
#include <unordered_map>

class Stats {
public:
    // Stores value under key (case-sensitive), replacing an earlier value.
    void addValue(const std::string& key, const std::string& value);

    // The value read as C's atoi does (leading blanks, sign, digits up to the first other
    // character; "12.5" gives 12, a word gives 0, clamped to the int range); def when absent.
    int getInt(const std::string& key, int def) const;
    // The value read as a decimal real whatever the locale (leading number, 0 if none); def when absent.
    float getFloat(const std::string& key, float def) const;

    bool has(const std::string& key) const { return values_.count(key) != 0; }
    const std::unordered_map<std::string, std::string>& getValues() const { return values_; }

private:
    std::unordered_map<std::string, std::string> values_;
};
