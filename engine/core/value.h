// Value: the dynamic value that data files and the key-value store speak.
// A variant of null, string, integer, real, bool, bytes, map and array, with the
// loose conversions the game's data relies on ("3" reads as 3, 120.7 as 120).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace eng {

class Value;
using ValueMap = std::map<std::string, Value>;
using ValueVector = std::vector<Value>;
using Bytes = std::vector<std::uint8_t>;

class Value {
public:
    enum class Type { Null, String, Int, Double, Bool, Bytes, Map, Vector };

    Value() = default;
    Value(const char* s);
    Value(std::string s);
    Value(int i);
    Value(std::int64_t i);
    Value(double d);
    Value(bool b);
    Value(Bytes b);
    Value(ValueMap m);
    Value(ValueVector v);

    Type getType() const;
    bool isNull() const { return getType() == Type::Null; }
    bool isNumber() const { return getType() == Type::Int || getType() == Type::Double; }

    // Conversions never fail. Numbers from text follow the C library (leading digits,
    // 0 if none); reals truncate towards zero; bools read "0"/"false"/"" as false.
    std::int64_t asInt64() const;
    int asInt() const;
    double asDouble() const;
    float asFloat() const; // saturates at the float range
    bool asBool() const;
    std::string asString() const; // ints as decimal, bools as "true"/"false", reals shortest exact form

    // Container access; an empty container is returned for other types.
    const ValueMap& asMap() const;
    const ValueVector& asVector() const;
    const Bytes& asBytes() const;
    ValueMap& mutableMap();       // turns a non-map into an empty map first
    ValueVector& mutableVector(); // turns a non-array into an empty array first

    // Map lookup; nullptr when this is not a map or the key is absent.
    const Value* find(const std::string& key) const;

    bool operator==(const Value& other) const = default;

    static const char* typeName(Type t);

private:
    std::variant<std::monostate, std::string, std::int64_t, double, bool, Bytes, ValueMap, ValueVector> data_;
};

} // namespace eng
