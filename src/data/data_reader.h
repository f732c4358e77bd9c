// DataReader: typed reads from one dictionary of a data file, with messages that
// name the file, the element and the key ("configs/zones/beach01/level03.plist:
// waves[2].enemies[0]: missing key 'delay'").
//
// require...() reads a key the data must have and throws DataError when it is absent
// or of the wrong type. get...() reads an optional key: the default when absent, the
// loose conversion of Utils when present, but a number key holding something that is
// not a number (a word, an array, "nan", "inf") is still refused rather than read as 0.
//
// Numbers are range-checked before they are converted: an integer key refuses a value
// outside its IntRange (the whole int range unless the caller narrows it) instead of
// clamping it, and a real key refuses one beyond the float range. Integers read from
// text take the digits up to the first other character ("1e3" reads 1, "12.5" 12);
// reals truncate towards zero (120.7 reads 120).
#pragma once

#include <limits>
#include <stdexcept>
#include <string>

#include "engine/core/value.h"

// Bad content in a data file; what() is the whole message for the player's log.
class DataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The values an integer key may take, both ends included.
struct IntRange {
    int min = std::numeric_limits<int>::min();
    int max = std::numeric_limits<int>::max();
};
// Amounts (prices, rewards): 0 or more.
inline constexpr IntRange kNonNegative{0, std::numeric_limits<int>::max()};
// Counts that must be at least one (hit points).
inline constexpr IntRange kPositive{1, std::numeric_limits<int>::max()};

class DataReader {
public:
    // dict must outlive the reader. element is the path inside the file ("" for the root).
    DataReader(const eng::ValueMap& dict, std::string file, std::string element = "");

    // A reader for a dictionary nested under this one, its element path extended by
    // name (for example child(entry, "enemies[0]")).
    DataReader child(const eng::ValueMap& dict, const std::string& name) const;

    int requireInt(const std::string& key, IntRange range = {}) const;
    float requireFloat(const std::string& key) const;
    std::string requireString(const std::string& key) const; // a string value only
    const eng::ValueVector& requireArray(const std::string& key) const;
    const eng::ValueMap& requireMap(const std::string& key) const;

    int getInt(const std::string& key, int def, IntRange range = {}) const;
    float getFloat(const std::string& key, float def) const;
    bool getBool(const std::string& key, bool def) const;
    std::string getString(const std::string& key, const std::string& def) const;
    bool has(const std::string& key) const { return dict_.count(key) != 0; }
    // True when key holds a finite number or text that is all one ("3", "-0.5").
    bool holdsNumber(const std::string& key) const;

    const eng::ValueMap& getDict() const { return dict_; }
    const std::string& getFile() const { return file_; }
    // "file: element" or "file" at the root: the prefix of every message.
    std::string where() const;
    [[noreturn]] void fail(const std::string& what) const;

private:
    const eng::Value& requireValue(const std::string& key) const;
    void checkNumber(const std::string& key, const eng::Value& v) const;
    int toInt(const std::string& key, const eng::Value& v, IntRange range) const;
    float toFloat(const std::string& key, const eng::Value& v) const;

    const eng::ValueMap& dict_;
    std::string file_;
    std::string element_;
};

// The dictionary at index i of an array read from file, or DataError naming
// "<element>[i]" when that element is not a dictionary.
const eng::ValueMap& requireDictAt(const eng::ValueVector& array, std::size_t i, const std::string& file,
                                   const std::string& element);
