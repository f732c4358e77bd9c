// The property-list reader on any bytes: XML, or binary when they start "bplist00".
// What parses is written back in both forms and read again, so the writers and the
// conversions see every shape the reader can produce.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/plist.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const eng::Bytes bytes(data, data + size);
    std::string error;
    const std::optional<eng::Value> value = eng::parsePlist(bytes, "fuzz.plist", &error);
    if (!value) return 0;
    // Not compared with the original: XML cannot hold dates, nor binary every real's
    // text, so a difference is not by itself a fault. A crash or a leak is.
    (void)eng::parsePlist(eng::toBinaryPlist(*value), "fuzz.bplist");
    const std::string xml = eng::toXmlPlist(*value);
    (void)eng::parsePlist(eng::Bytes(xml.begin(), xml.end()), "fuzz.xml");
    return 0;
}
