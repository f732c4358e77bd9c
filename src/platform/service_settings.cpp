#include "platform/service_settings.h"

#include <cctype>
#include <cmath>
#include <set>

#include "data/data_reader.h"
#include "engine/core/file_utils.h"

namespace {

const std::set<std::string> kRootKeys{"appId", "videoUnitId", "storeAppLink", "storeWebLink", "video"};
const std::set<std::string> kVideoKeys{"initDelay", "loadDelay", "failedLoads", "fill", "length"};

// The players edit this file by hand: a key we do not know is most likely a misspelt
// one whose value would otherwise be ignored without a word.
void refuseUnknownKeys(const DataReader& r, const std::set<std::string>& known) {
    for (const auto& [key, value] : r.getDict())
        if (!known.count(key)) r.fail("unknown key '" + key + "'");
}

std::string number(double v) {
    std::string s = std::to_string(v);
    while (s.size() > 1 && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

double readSeconds(const DataReader& r, const std::string& key, double def, bool zeroAllowed) {
    const double v = r.getFloat(key, static_cast<float>(def));
    if (!std::isfinite(v) || v < 0.0 || (!zeroAllowed && v == 0.0))
        r.fail("'" + key + "' must be " + (zeroAllowed ? "0 or more" : "more than 0") + " seconds, not " + number(v));
    return v;
}

// A switch is true or false, nothing that merely converts to one ("yes", 2).
bool readSwitch(const DataReader& r, const std::string& key, bool def) {
    if (!r.has(key)) return def;
    const eng::Value& v = r.getDict().at(key);
    if (v.getType() == eng::Value::Type::Bool) return v.asBool();
    if (v.getType() == eng::Value::Type::String && (v.asString() == "true" || v.asString() == "false"))
        return v.asString() == "true";
    r.fail("'" + key + "' must be true or false");
}

std::string readLink(const DataReader& r, const std::string& key) {
    std::string link = r.getString(key, "");
    if (!ServiceSettings::isAcceptableLink(link)) r.fail("'" + key + "' is not a link: \"" + link + "\"");
    return link;
}

} // namespace

bool ServiceSettings::isAcceptableLink(const std::string& link) {
    if (link.empty()) return true;
    const std::size_t colon = link.find(':');
    if (colon == 0 || colon == std::string::npos || colon + 1 == link.size()) return false;
    if (!std::isalpha(static_cast<unsigned char>(link[0]))) return false;
    for (std::size_t i = 0; i < colon; ++i) {
        const unsigned char c = static_cast<unsigned char>(link[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
    }
    for (unsigned char c : link)
        if (c <= ' ' || c == 0x7f) return false;
    return true;
}

bool ServiceSettings::load(const std::string& file, ServiceSettings* out, std::string* error) {
    std::string readError;
    auto root = eng::FileUtils::getInstance().readPlist(file, &readError);
    if (!root) {
        if (error) *error = readError;
        return false;
    }
    if (root->getType() != eng::Value::Type::Map) {
        if (error) *error = file + ": root is " + eng::Value::typeName(root->getType()) + ", expected a dictionary";
        return false;
    }
    try {
        const DataReader r(root->asMap(), file);
        refuseUnknownKeys(r, kRootKeys);
        ServiceSettings s;
        s.appId = r.requireString("appId");
        s.videoUnitId = r.requireString("videoUnitId");
        s.storeAppLink = readLink(r, "storeAppLink");
        s.storeWebLink = readLink(r, "storeWebLink");
        if (r.has("video")) {
            const DataReader v = r.child(r.requireMap("video"), "video");
            refuseUnknownKeys(v, kVideoKeys);
            s.video.initDelay = readSeconds(v, "initDelay", s.video.initDelay, true);
            s.video.loadDelay = readSeconds(v, "loadDelay", s.video.loadDelay, true);
            s.video.failedLoads = v.getInt("failedLoads", s.video.failedLoads, kNonNegative);
            s.video.fill = readSwitch(v, "fill", s.video.fill);
            s.video.length = readSeconds(v, "length", s.video.length, false);
        }
        if (out) *out = std::move(s);
    } catch (const DataError& e) {
        if (error) *error = e.what();
        return false;
    }
    return true;
}
