#include "engine/core/plist.h"

#include <plist/plist.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "engine/core/plist_guard.h"

namespace eng {
namespace {

struct PlistFree {
    void operator()(plist_t p) const { plist_free(p); }
};
using PlistPtr = std::unique_ptr<void, PlistFree>;

constexpr int kMaxDepth = plist_guard::kMaxDepth;

// What went wrong while converting, and where: the path is built as the recursion
// unwinds, so a good file pays nothing for it.
struct Problem {
    std::string what;
    std::string path;
    explicit operator bool() const { return !what.empty(); }
    void under(const std::string& segment) {
        path = path.empty() || path.front() == '[' ? segment + path : segment + "." + path;
    }
};

// Text goes into the game only as whole, well-formed UTF-8: a string cut at a NUL
// or holding broken sequences would be written back garbled by the binary writer.
bool checkText(const char* text, std::size_t size, const char* what, Problem& problem) {
    if (std::memchr(text, 0, size)) {
        problem.what = std::string(what) + " holds U+0000 (NUL)";
        return false;
    }
    if (!plist_guard::isValidUtf8(text, size)) {
        problem.what = std::string(what) + " is not valid UTF-8";
        return false;
    }
    return true;
}

// depth counts the containers around node; past kMaxDepth a container is refused
// (the checks on the raw bytes already hold this; kept for trees from elsewhere).
Value fromNode(plist_t node, int depth, Problem& problem) {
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
    case PLIST_STRING: {
        // By pointer and length: plist_get_string_val asserts on a string holding U+0000.
        uint64_t len = 0;
        const char* s = plist_get_string_ptr(node, &len);
        if (!s) return Value(std::string());
        if (!checkText(s, len, "string", problem)) return Value();
        return Value(std::string(s, len));
    }
    case PLIST_DATA: {
        uint64_t len = 0;
        const char* d = plist_get_data_ptr(node, &len);
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(d);
        return Value(d ? Bytes(bytes, bytes + len) : Bytes());
    }
    case PLIST_ARRAY: {
        if (depth >= kMaxDepth) {
            problem.what = "containers nested deeper than " + std::to_string(kMaxDepth) + " levels";
            return Value();
        }
        ValueVector out;
        const uint32_t n = plist_array_get_size(node);
        out.reserve(n);
        for (uint32_t i = 0; i < n; ++i) {
            out.push_back(fromNode(plist_array_get_item(node, i), depth + 1, problem));
            if (problem) {
                problem.under("[" + std::to_string(i) + "]");
                return Value();
            }
        }
        return Value(std::move(out));
    }
    case PLIST_DICT: {
        if (depth >= kMaxDepth) {
            problem.what = "containers nested deeper than " + std::to_string(kMaxDepth) + " levels";
            return Value();
        }
        ValueMap out;
        plist_dict_iter it = nullptr;
        plist_dict_new_iter(node, &it);
        for (;;) {
            // Keys come only as copies; the raw-byte checks have refused any holding U+0000.
            char* key = nullptr;
            plist_t item = nullptr;
            plist_dict_next_item(node, it, &key, &item);
            if (!item) {
                std::free(key);
                break;
            }
            const std::string name = key ? key : "";
            std::free(key);
            if (!checkText(name.data(), name.size(), "key", problem)) {
                problem.under(name);
                break;
            }
            Value v = fromNode(item, depth + 1, problem);
            if (problem) {
                problem.under(name);
                break;
            }
            out.emplace(name, std::move(v));
        }
        std::free(it);
        if (problem) return Value();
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

bool looksBinary(const std::uint8_t* data, std::size_t size) {
    return size >= 8 && std::memcmp(data, "bplist00", 8) == 0;
}

} // namespace

std::optional<Value> parsePlist(const Bytes& data, const std::string& sourceName, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<Value> {
        if (error) *error = sourceName + ": " + why;
        return std::nullopt;
    };
    // Editors and packers often begin a file with a UTF-8 byte-order mark, which
    // libplist takes for the start of a malformed document.
    const std::uint8_t* begin = data.data();
    std::size_t size = data.size();
    if (size >= 3 && begin[0] == 0xEF && begin[1] == 0xBB && begin[2] == 0xBF) {
        begin += 3;
        size -= 3;
    }
    if (size == 0) return fail("empty file, not a property list");
    if (size > 0xFFFFFFFFu) return fail("file too large");

    plist_t root = nullptr;
    const auto len = static_cast<uint32_t>(size);
    const char* bytes = reinterpret_cast<const char*>(begin);
    if (looksBinary(begin, size)) {
        if (std::string why = plist_guard::checkBinary(begin, size); !why.empty()) return fail(why);
        plist_from_bin(bytes, len, &root);
        if (!root) return fail("malformed binary property list");
    } else {
        if (std::string why = plist_guard::checkXml(begin, size); !why.empty()) return fail(why);
        plist_from_xml(bytes, len, &root);
        if (!root) {
            const std::string where = plist_guard::locateXmlBreak(begin, size);
            return fail("malformed XML property list" + (where.empty() ? "" : ": " + where));
        }
    }
    PlistPtr guard(root);
    Problem problem;
    Value value = fromNode(root, 0, problem);
    if (problem) return fail(problem.path.empty() ? problem.what : problem.path + ": " + problem.what);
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
