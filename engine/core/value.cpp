#include "engine/core/value.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/core/real_chars.h"

namespace eng {

Value::Value(const char* s) : data_(std::string(s ? s : "")) {}
Value::Value(std::string s) : data_(std::move(s)) {}
Value::Value(int i) : data_(static_cast<std::int64_t>(i)) {}
Value::Value(std::int64_t i) : data_(i) {}
Value::Value(double d) : data_(d) {}
Value::Value(bool b) : data_(b) {}
Value::Value(Bytes b) : data_(std::move(b)) {}
Value::Value(ValueMap m) : data_(std::move(m)) {}
Value::Value(ValueVector v) : data_(std::move(v)) {}

Value::Type Value::getType() const {
    return static_cast<Type>(data_.index());
}

const char* Value::typeName(Type t) {
    switch (t) {
    case Type::Null: return "null";
    case Type::String: return "string";
    case Type::Int: return "integer";
    case Type::Double: return "real";
    case Type::Bool: return "bool";
    case Type::Bytes: return "data";
    case Type::Map: return "dictionary";
    case Type::Vector: return "array";
    }
    return "?";
}

namespace {

// Reals outside the integer range saturate instead of invoking undefined behaviour.
std::int64_t truncateToInt64(double d) {
    if (std::isnan(d)) return 0;
    if (d >= 9.2233720368547758e18) return std::numeric_limits<std::int64_t>::max();
    if (d <= -9.2233720368547758e18) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(d);
}

} // namespace

std::int64_t Value::asInt64() const {
    switch (getType()) {
    case Type::String: return std::strtoll(std::get<std::string>(data_).c_str(), nullptr, 10);
    case Type::Int: return std::get<std::int64_t>(data_);
    case Type::Double: return truncateToInt64(std::get<double>(data_));
    case Type::Bool: return std::get<bool>(data_) ? 1 : 0;
    default: return 0;
    }
}

int Value::asInt() const {
    const std::int64_t v = asInt64();
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

double Value::asDouble() const {
    switch (getType()) {
    case Type::String: return std::strtod(std::get<std::string>(data_).c_str(), nullptr);
    case Type::Int: return static_cast<double>(std::get<std::int64_t>(data_));
    case Type::Double: return std::get<double>(data_);
    case Type::Bool: return std::get<bool>(data_) ? 1.0 : 0.0;
    default: return 0.0;
    }
}

float Value::asFloat() const {
    // Converting a double outside the float range is undefined behaviour; saturate instead.
    const double d = asDouble();
    if (d > std::numeric_limits<float>::max()) return std::numeric_limits<float>::max();
    if (d < -std::numeric_limits<float>::max()) return -std::numeric_limits<float>::max();
    return static_cast<float>(d);
}

bool Value::asBool() const {
    switch (getType()) {
    case Type::String: {
        const auto& s = std::get<std::string>(data_);
        return !(s.empty() || s == "0" || s == "false");
    }
    case Type::Int: return std::get<std::int64_t>(data_) != 0;
    case Type::Double: return std::get<double>(data_) != 0.0;
    case Type::Bool: return std::get<bool>(data_);
    default: return false;
    }
}

std::string Value::asString() const {
    switch (getType()) {
    case Type::String: return std::get<std::string>(data_);
    case Type::Int: return std::to_string(std::get<std::int64_t>(data_));
    case Type::Double: {
        char buf[64];
        auto res = realToChars(buf, buf + sizeof buf, std::get<double>(data_));
        return std::string(buf, res.ptr);
    }
    case Type::Bool: return std::get<bool>(data_) ? "true" : "false";
    default: return {};
    }
}

const ValueMap& Value::asMap() const {
    static const ValueMap empty;
    if (auto* m = std::get_if<ValueMap>(&data_)) return *m;
    return empty;
}

const ValueVector& Value::asVector() const {
    static const ValueVector empty;
    if (auto* v = std::get_if<ValueVector>(&data_)) return *v;
    return empty;
}

const Bytes& Value::asBytes() const {
    static const Bytes empty;
    if (auto* b = std::get_if<Bytes>(&data_)) return *b;
    return empty;
}

ValueMap& Value::mutableMap() {
    if (!std::holds_alternative<ValueMap>(data_)) data_ = ValueMap{};
    return std::get<ValueMap>(data_);
}

ValueVector& Value::mutableVector() {
    if (!std::holds_alternative<ValueVector>(data_)) data_ = ValueVector{};
    return std::get<ValueVector>(data_);
}

const Value* Value::find(const std::string& key) const {
    auto* m = std::get_if<ValueMap>(&data_);
    if (!m) return nullptr;
    auto it = m->find(key);
    return it == m->end() ? nullptr : &it->second;
}

} // namespace eng
