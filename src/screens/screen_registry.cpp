#include "screens/screen_registry.h"
#include "app/warning.h"

#include <cstdio>
#include <set>
#include <unordered_map>

#include "app/base_layer.h"

namespace {

std::unordered_map<std::string, ScreenRegistry::Maker>& makers() {
    static std::unordered_map<std::string, ScreenRegistry::Maker> m;
    return m;
}

} // namespace

void ScreenRegistry::setMaker(const std::string& sceneName, Maker maker) {
    if (maker) makers()[sceneName] = std::move(maker);
    else makers().erase(sceneName);
}

bool ScreenRegistry::hasMaker(const std::string& sceneName) {
    return makers().count(sceneName) != 0;
}

eng::RefPtr<BaseLayer> ScreenRegistry::make(const std::string& sceneName) {
    auto it = makers().find(sceneName);
    if (it == makers().end()) {
        // Said once per name: a build without that screen is a developer's build, and a
        // silent dead button would be hard to tell from a broken one.
        static std::set<std::string> told;
        if (told.insert(sceneName).second)
            warn("", "", "the screen '" + sceneName + "' is not part of this build");
        return nullptr;
    }
    // Copied: a maker may register others while it runs.
    const Maker maker = it->second;
    return maker();
}
