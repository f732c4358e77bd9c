#include "engine/render/color.h"

#include "engine/render/log.h"

namespace eng {
namespace {

int hexDigit(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}

} // namespace

Color4B parseHexColor(const std::string& text, Color4B fallback, std::string* error) {
    if (text.empty()) return fallback;
    std::string_view digits(text);
    if (digits.front() == '#') digits.remove_prefix(1);
    bool ok = digits.size() == 6 || digits.size() == 8;
    std::uint8_t channels[4] = {0, 0, 0, 255};
    for (size_t i = 0; ok && i < digits.size(); i += 2) {
        int hi = hexDigit(digits[i]);
        int lo = hexDigit(digits[i + 1]);
        if (hi < 0 || lo < 0) ok = false;
        else channels[i / 2] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    if (!ok) {
        std::string msg = "bad colour '" + text + "' (expected RRGGBB or RRGGBBAA hex)";
        renderWarn("%s", msg.c_str());
        if (error) *error = msg;
        return fallback;
    }
    return {channels[0], channels[1], channels[2], channels[3]};
}

} // namespace eng
