#include "app/volume_settings.h"
#include "app/warning.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>

#include "app/sound_utils.h"
#include "engine/core/kv_store.h"

namespace {

constexpr int kMaxPercent = 100;

int readPercent(const char* key) {
    auto& store = eng::KeyValueStore::getInstance();
    if (!store.has(key)) return VolumeSettings::kDefaultPercent;
    const int value = store.getInt(key, VolumeSettings::kDefaultPercent);
    if (value >= 0 && value <= kMaxPercent) return value;
    static std::set<std::string> told;
    if (told.insert(key).second)
        warn("", key, "the saved value is " + std::to_string(value) + ", not 0 to 100; playing at " +
                          std::to_string(VolumeSettings::kDefaultPercent) + " %");
    return VolumeSettings::kDefaultPercent;
}

} // namespace

int VolumeSettings::getMusicPercent() { return readPercent(kKeyMusicVolume); }
int VolumeSettings::getSoundPercent() { return readPercent(kKeySoundVolume); }

void VolumeSettings::applySaved() {
    SoundUtils::setMusicVolume(getMusicPercent());
    SoundUtils::setSoundVolume(getSoundPercent());
}

bool VolumeSettings::setMusicPercent(int percent, bool save) {
    percent = std::clamp(percent, 0, kMaxPercent);
    SoundUtils::setMusicVolume(percent);
    return !save || eng::KeyValueStore::getInstance().setInt(kKeyMusicVolume, percent);
}

bool VolumeSettings::setSoundPercent(int percent, bool save) {
    percent = std::clamp(percent, 0, kMaxPercent);
    SoundUtils::setSoundVolume(percent);
    return !save || eng::KeyValueStore::getInstance().setInt(kKeySoundVolume, percent);
}
