#include "app/sound_utils.h"

#include <utility>

#include "engine/audio/audio_engine.h"
#include "engine/core/asset_packs.h"
#include "engine/core/file_utils.h"

namespace {

constexpr float kProgressMargin = 0.01f;  // keeps intermediate progress below 1.0
constexpr int kMaxPercent = 100;
constexpr float kPercent = 100.0f;
constexpr float kPitch = 1.0f;
constexpr float kPanCentre = 0.0f;
constexpr float kFullGain = 1.0f;

struct State {
    std::string lastMusic;
    // Touched only inside loadList's work, and loads never overlap, so no lock.
    std::set<std::string> keptEffects;
    SoundUtils::SettingReader readSetting;
    SoundUtils::TaskRunner runTask;
    SoundUtils::PlayObserver observePlay;
};

State& state() {
    static State s;
    return s;
}

bool isOn(const char* key) {
    const auto& read = state().readSetting;
    return read ? read(key) : true;
}

eng::AudioEngine& audio() {
    return eng::AudioEngine::getInstance();
}

} // namespace

int SoundUtils::playSound(const std::string& name, int priority) {
    if (name.empty() || !isOn(kKeySoundOn)) return kNoSound;
    if (state().observePlay) state().observePlay(name, priority);
    return audio().playEffect(name, false, kPitch, kPanCentre, kFullGain, priority);
}

void SoundUtils::stopSound(int handle) {
    if (handle != kNoSound) audio().stopEffect(handle);
}

void SoundUtils::stopAllSounds() {
    audio().stopAllEffects();
}

void SoundUtils::pauseAllSounds() {
    audio().pauseAllEffects();
}

void SoundUtils::resumeAllSounds() {
    audio().resumeAllEffects();
}

void SoundUtils::playMusic(const std::string& name, bool loop) {
    if (name.empty()) return;
    state().lastMusic = name;
    if (!isOn(kKeyMusicOn)) return;
    // The browser build streams the music in asset packs: a track asked for before its
    // pack has arrived replaces the music now, and starts once it is in, unless other
    // music was asked for (or music turned off) meanwhile.
    const std::string pack = eng::FileUtils::getInstance().packOfFileToCome(name);
    if (pack.empty()) {
        audio().playMusic(name, loop);
        return;
    }
    audio().stopMusic(false);
    eng::AssetPacks::getInstance().fetch(
        {pack},
        [name, loop](float fraction) {
            if (fraction < 1.0f || state().lastMusic != name || !isOn(kKeyMusicOn) || audio().isMusicPlaying()) return;
            audio().playMusic(name, loop);
        },
        eng::AssetPacks::Need::Music);
}

void SoundUtils::stopMusic(bool release) {
    audio().stopMusic(release);
}

bool SoundUtils::isPlayingMusic() {
    return audio().isMusicPlaying();
}

const std::string& SoundUtils::getLastMusic() {
    return state().lastMusic;
}

void SoundUtils::setMusicVolume(int percent) {
    if (percent < 0 || percent > kMaxPercent) return;
    audio().setMusicVolume(static_cast<float>(percent) / kPercent);
}

void SoundUtils::setSoundVolume(int percent) {
    if (percent < 0 || percent > kMaxPercent) return;
    audio().setEffectsVolume(static_cast<float>(percent) / kPercent);
}

void SoundUtils::loadList(const std::set<std::string>& names, ProgressFn onProgress, bool keep) {
    if (names.empty()) {
        if (onProgress) onProgress(1.0f);
        return;
    }
    const float step = 1.0f / static_cast<float>(names.size());
    auto work = [names, onProgress, keep, step] {
        std::set<std::string>& kept = state().keptEffects;
        int i = 0;
        for (const std::string& name : names) {
            ++i;
            if (kept.count(name) != 0) continue;
            audio().preloadEffect(name);
            if (keep) kept.insert(name);
            if (onProgress) onProgress(static_cast<float>(i) * step - kProgressMargin);
        }
    };
    auto done = [onProgress] {
        if (onProgress) onProgress(1.0f);
    };
    if (const auto& run = state().runTask) {
        run(std::move(work), std::move(done));
    } else {
        work();
        done();
    }
}

void SoundUtils::setSettingReader(SettingReader reader) {
    state().readSetting = std::move(reader);
}

void SoundUtils::setTaskRunner(TaskRunner runner) {
    state().runTask = std::move(runner);
}

void SoundUtils::setPlayObserver(PlayObserver observer) {
    state().observePlay = std::move(observer);
}

void SoundUtils::reset() {
    state().lastMusic.clear();
    state().keptEffects.clear();
}
