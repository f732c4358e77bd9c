// Property lists (XML and binary) to and from Value, on libplist.
#pragma once

#include <optional>
#include <string>

#include "engine/core/value.h"

namespace eng {

// Parses XML or binary property-list bytes. On failure returns nothing and, when
// error is given, sets it to a reason prefixed by sourceName ("configs/x.plist: ...").
std::optional<Value> parsePlist(const Bytes& data, const std::string& sourceName, std::string* error = nullptr);

// Serialises a value as an XML property list (dates and nulls are not representable).
std::string toXmlPlist(const Value& value);
// Serialises a value as a binary property list.
Bytes toBinaryPlist(const Value& value);

} // namespace eng
