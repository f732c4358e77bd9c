#include "engine/core/plist.h"

#include <plist/plist.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace eng {
namespace {

struct PlistFree {
    void operator()(plist_t p) const { plist_free(p); }
};
using PlistPtr = std::unique_ptr<void, PlistFree>;

// Real data nests a handful of levels; a hostile file could nest deep enough to
// exhaust the stack of the recursive conversion below.
constexpr int kMaxDepth = 512;

// Sets tooDeep (and gives up on the branch) past kMaxDepth levels of containers.
Value fromNode(plist_t node, int depth, bool& tooDeep) {
    if (depth > kMaxDepth) {
        tooDeep = true;
        return Value();
    }
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        uint8_t b = 0;
        plist_get_bool_val(node, &b);
        return Value(b != 0);
    }
    case PLIST_UINT: {
        // libplist 2.2 keeps every integer as 64 unsigned bits; negative values
        // come back in two's complement, so reinterpreting restores the sign.
        uint64_t u = 0;
        plist_get_uint_val(node, &u);
        return Value(static_cast<std::int64_t>(u));
    }
    case PLIST_REAL: {
        double d = 0;
        plist_get_real_val(node, &d);
        return Value(d);
    }
    case PLIST_STRING:
    case PLIST_KEY: {
        char* s = nullptr;
        if (plist_get_node_type(node) == PLIST_KEY) plist_get_key_val(node, &s);
        else plist_get_string_val(node, &s);
        Value v(std::string(s ? s : ""));
        std::free(s);
        return v;
    }
    case PLIST_DATA: {
        char* d = nullptr;
        uint64_t len = 0;
        plist_get_data_val(node, &d, &len);
        Bytes bytes(reinterpret_cast<std::uint8_t*>(d), reinterpret_cast<std::uint8_t*>(d) + len);
        std::free(d);
        return Value(std::move(bytes));
    }
    case PLIST_ARRAY: {
        ValueVector out;
        const uint32_t n = plist_array_get_size(node);
        out.reserve(n);
        for (uint32_t i = 0; i < n && !tooDeep; ++i)
            out.push_back(fromNode(plist_array_get_item(node, i), depth + 1, tooDeep));
        return Value(std::move(out));
    }
    case PLIST_DICT: {
        ValueMap out;
        plist_dict_iter it = nullptr;
        plist_dict_new_iter(node, &it);
        for (;;) {
            char* key = nullptr;
            plist_t item = nullptr;
            plist_dict_next_item(node, it, &key, &item);
            if (!item || tooDeep) {
                std::free(key);
                break;
            }
            out.emplace(key ? key : "", fromNode(item, depth + 1, tooDeep));
            std::free(key);
        }
        std::free(it);
        return Value(std::move(out));
    }
    case PLIST_DATE: {
        // Dates are not used by the game; keep them as seconds since 2001 so nothing is lost silently.
        int32_t sec = 0, usec = 0;
        plist_get_date_val(node, &sec, &usec);
        return Value(static_cast<double>(sec) + usec / 1e6);
    }
    default:
        return Value();
    }
}

plist_t toNode(const Value& v) {
    switch (v.getType()) {
    case Value::Type::Null: return plist_new_string("");
    case Value::Type::String: return plist_new_string(v.asString().c_str());
    case Value::Type::Int: return plist_new_uint(static_cast<uint64_t>(v.asInt64()));
    case Value::Type::Double: return plist_new_real(v.asDouble());
    case Value::Type::Bool: return plist_new_bool(v.asBool() ? 1 : 0);
    case Value::Type::Bytes: {
        const auto& b = v.asBytes();
        return plist_new_data(reinterpret_cast<const char*>(b.data()), b.size());
    }
    case Value::Type::Map: {
        plist_t d = plist_new_dict();
        for (const auto& [k, item] : v.asMap()) plist_dict_set_item(d, k.c_str(), toNode(item));
        return d;
    }
    case Value::Type::Vector: {
        plist_t a = plist_new_array();
        for (const auto& item : v.asVector()) plist_array_append_item(a, toNode(item));
        return a;
    }
    }
    return plist_new_string("");
}

bool looksBinary(const Bytes& data) {
    return data.size() >= 8 && std::memcmp(data.data(), "bplist00", 8) == 0;
}

} // namespace

std::optional<Value> parsePlist(const Bytes& data, const std::string& sourceName, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<Value> {
        if (error) *error = sourceName + ": " + why;
        return std::nullopt;
    };
    if (data.empty()) return fail("empty file, not a property list");
    if (data.size() > 0xFFFFFFFFu) return fail("file too large");

    plist_t root = nullptr;
    const auto len = static_cast<uint32_t>(data.size());
    if (looksBinary(data)) {
        plist_from_bin(reinterpret_cast<const char*>(data.data()), len, &root);
        if (!root) return fail("malformed binary property list");
    } else {
        plist_from_xml(reinterpret_cast<const char*>(data.data()), len, &root);
        if (!root) return fail("malformed XML property list");
    }
    PlistPtr guard(root);
    bool tooDeep = false;
    Value value = fromNode(root, 0, tooDeep);
    if (tooDeep) return fail("containers nested deeper than " + std::to_string(kMaxDepth) + " levels");
    return value;
}

std::string toXmlPlist(const Value& value) {
    PlistPtr root(toNode(value));
    char* xml = nullptr;
    uint32_t len = 0;
    plist_to_xml(root.get(), &xml, &len);
    std::string out(xml ? xml : "", xml ? len : 0);
    plist_to_xml_free(xml);
    return out;
}

Bytes toBinaryPlist(const Value& value) {
    PlistPtr root(toNode(value));
    char* bin = nullptr;
    uint32_t len = 0;
    plist_to_bin(root.get(), &bin, &len);
    Bytes out;
    if (bin) out.assign(reinterpret_cast<std::uint8_t*>(bin), reinterpret_cast<std::uint8_t*>(bin) + len);
    plist_to_bin_free(bin);
    return out;
}

} // namespace eng
