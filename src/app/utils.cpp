#include "app/utils.h"

#include <cstdio>

#include "engine/core/random.h"
#include "engine/scene/geometry.h"

bool Utils::getBool(const eng::ValueMap& dict, const std::string& key, bool def) {
    auto it = dict.find(key);
    return it == dict.end() ? def : it->second.asBool();
}

int Utils::getInt(const eng::ValueMap& dict, const std::string& key, int def) {
    auto it = dict.find(key);
    return it == dict.end() ? def : it->second.asInt();
}

float Utils::getFloat(const eng::ValueMap& dict, const std::string& key, float def) {
    auto it = dict.find(key);
    return it == dict.end() ? def : it->second.asFloat();
}

std::string Utils::getString(const eng::ValueMap& dict, const std::string& key, const std::string& def) {
    auto it = dict.find(key);
    return it == dict.end() ? def : it->second.asString();
}

std::vector<std::string> Utils::parseString(const std::string& text, char delimiter) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find(delimiter, start);
        if (end == std::string::npos) {
            pieces.push_back(text.substr(start));
            break;
        }
        pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

bool Utils::isPercentRate(int a, int b) {
    if (a <= 0 || b < a) return false;
    return eng::Random::getInstance().range(1, b) <= a;
}

std::string Utils::getRandomString(const std::string& format, int low, int high) {
    const int r = eng::Random::getInstance().range(low, high);
    const int needed = std::snprintf(nullptr, 0, format.c_str(), r);
    if (needed <= 0) return format;
    std::string out(static_cast<std::size_t>(needed) + 1, '\0');
    std::snprintf(out.data(), out.size(), format.c_str(), r);
    out.resize(static_cast<std::size_t>(needed));
    return out;
}

void Utils::scaleRect(eng::Rect& rect, float factor) {
    rect.origin.x *= factor;
    rect.origin.y *= factor;
    rect.size.width *= factor;
    rect.size.height *= factor;
}
