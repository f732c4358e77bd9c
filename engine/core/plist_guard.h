// Checks on raw property-list bytes, made before libplist sees them: libplist parses
// and frees recursively, asserts on strings holding U+0000 and copies shared binary
// objects at every use, so a hostile file could crash or exhaust the game in it.
// Internal to the property-list reader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace eng::plist_guard {

// Containers (arrays, dictionaries) may nest this many levels, the root counting as one.
constexpr int kMaxDepth = 512;
// Values a binary file may expand to once every shared object is copied at each use.
constexpr std::uint64_t kMaxBinaryValues = std::uint64_t{1} << 22;

// True when [text, text + size) is well-formed UTF-8 (no overlong forms, surrogates or
// code points past U+10FFFF); otherwise false with badAt (when given) at the first bad byte.
bool isValidUtf8(const char* text, std::size_t size, std::size_t* badAt = nullptr);

// "" when an XML document is safe to parse; otherwise the reason ("line 3: text is not
// valid UTF-8", "containers nested deeper than 512 levels").
std::string checkXml(const std::uint8_t* data, std::size_t size);

// Where an XML document that the parser refused breaks, for the message: "line 9: the
// file ends inside <dict> opened on line 5", "line 7: </array> closes <dict> opened on
// line 4", "line 3: a tag is not closed". "" when the elements are well nested.
std::string locateXmlBreak(const std::uint8_t* data, std::size_t size);

// "" when a binary ("bplist00") document is safe to parse; otherwise the reason: a
// malformed layout, nesting past kMaxDepth, a reference cycle, an expansion past
// kMaxBinaryValues, or a string (value or key) holding U+0000.
std::string checkBinary(const std::uint8_t* data, std::size_t size);

} // namespace eng::plist_guard
