// Writes services.plist files for the tests: the two identifiers, optional links and
// the local video service's settings, or any raw body.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include "platform/service_settings.h"

namespace service_test {

inline std::string plistDocument(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n" + body + "\n</plist>\n";
}

inline std::string videoDict(const VideoSettings& v) {
    std::ostringstream s;
    s << "<key>video</key><dict>"
      << "<key>initDelay</key><real>" << v.initDelay << "</real>"
      << "<key>loadDelay</key><real>" << v.loadDelay << "</real>"
      << "<key>failedLoads</key><integer>" << v.failedLoads << "</integer>"
      << "<key>fill</key>" << (v.fill ? "<true/>" : "<false/>")
      << "<key>length</key><real>" << v.length << "</real></dict>";
    return s.str();
}

// A whole settings file for these video settings and links.
inline std::string settingsFile(const VideoSettings& v, const std::string& appLink = "market://details?id=test",
                                const std::string& webLink = "https://kunoichi.example.com/") {
    return plistDocument("<dict><key>appId</key><string>test-app</string>"
                         "<key>videoUnitId</key><string>test-unit</string>"
                         "<key>storeAppLink</key><string>" + appLink + "</string>"
                         "<key>storeWebLink</key><string>" + webLink + "</string>" + videoDict(v) + "</dict>");
}

inline void writeFile(const std::string& path, const std::string& text) {
    std::ofstream(path) << text;
}

} // namespace service_test
