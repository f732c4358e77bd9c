#include "engine/audio/audio_engine.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>
#include <set>
#include <shared_mutex>
#include <utility>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/core/file_utils.h"

namespace eng {
namespace {

using audio::AudioBackend;
using audio::SoundData;

// How many times each voice has reported an end. Written by the backend's callback,
// possibly on the audio thread, hence atomics and no lock.
std::array<std::atomic<unsigned>, AudioEngine::kVoiceCount> gVoiceEndings{};

void onVoiceEnded(int voice) {
    if (voice >= 0 && voice < AudioEngine::kVoiceCount) {
        gVoiceEndings[static_cast<size_t>(voice)].fetch_add(1);
    }
}

float clampUnit(float v) {
    return v >= 0.0f ? std::min(v, 1.0f) : 0.0f;  // NaN becomes 0
}

} // namespace

struct AudioEngine::Impl {
    struct Voice {
        int handle = kNoHandle;
        unsigned endingsAfterStart = 0;
        int priority = 0;
        float gain = 1.0f;
        const SoundData* sound = nullptr;  // identity only; the cache owns the data
    };

    // Written only by init() and shutdown(), under swapping held exclusively.
    std::shared_ptr<AudioBackend> backend;
    std::vector<Voice> voices = std::vector<Voice>(kVoiceCount);
    int lastHandle = 0;

    std::string musicPath;  // full path of the decoded track, empty when none
    bool musicPaused = false;
    bool devicePaused = false;  // the application is in the background
    float musicVolume = 1.0f;
    float effectsVolume = 1.0f;

    // Held shared by every decode for as long as it uses the backend, exclusively while
    // init() or shutdown() swap it: a worker then never decodes while a device opens or
    // closes, and never holds the last reference to an old backend, whose closing would
    // halt and unhook the mixer the new backend uses.
    std::shared_mutex swapping;
    mutable std::mutex mutex;  // guards cache and warned
    std::map<std::string, std::shared_ptr<SoundData>> cache;
    std::set<std::string> warned;

    void warnOnce(const std::string& key, const std::string& message) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (!warned.insert(key).second) return;
        }
        std::fprintf(stderr, "audio: %s\n", message.c_str());
    }

    std::string resolve(const std::string& name) {
        if (name.empty()) return {};
        std::string path = FileUtils::getInstance().fullPathFor(name);
        if (path.empty()) warnOnce(name, "cannot find sound file '" + name + "'");
        return path;
    }

    std::shared_ptr<SoundData> findCached(const std::string& path) const {
        std::lock_guard<std::mutex> lock(mutex);
        auto it = cache.find(path);
        return it == cache.end() ? nullptr : it->second;
    }

    std::shared_ptr<SoundData> getSound(const std::string& path) {
        std::shared_lock<std::shared_mutex> inUse(swapping);
        return getSoundWhileInUse(path);
    }

    // A worker's preload: its reference goes before the lock does. Held past it, the
    // reference could be the last one once init() or shutdown() emptied the cache, and
    // the sound would then be freed into a mixer that is closing on the main thread.
    bool preload(const std::string& path) {
        std::shared_lock<std::shared_mutex> inUse(swapping);
        return getSoundWhileInUse(path) != nullptr;
    }

    // With swapping held, shared or exclusive. Decoding happens outside the cache's lock
    // so a worker's preload never stalls the main thread's plays of other sounds.
    std::shared_ptr<SoundData> getSoundWhileInUse(const std::string& path) {
        if (auto cached = findCached(path)) return cached;
        std::string error;
        std::shared_ptr<SoundData> decoded = backend->decodeSound(path, &error);
        if (!decoded) {
            warnOnce(path, "cannot decode '" + path + "': " + error);
            return nullptr;
        }
        std::lock_guard<std::mutex> lock(mutex);
        return cache.emplace(path, std::move(decoded)).first->second;  // first decode wins
    }

    bool isLive(const Voice& v, size_t index) const {
        return v.handle != kNoHandle && gVoiceEndings[index].load() == v.endingsAfterStart &&
               backend->isVoiceActive(static_cast<int>(index));
    }

    int findVoice(int handle) const {
        if (handle == kNoHandle) return -1;
        for (size_t i = 0; i < voices.size(); ++i) {
            if (voices[i].handle == handle) return static_cast<int>(i);
        }
        return -1;
    }

    // The oldest live sound whose priority does not exceed the newcomer's.
    int findVoiceToSteal(int priority) const {
        int best = -1;
        for (size_t i = 0; i < voices.size(); ++i) {
            const Voice& v = voices[i];
            if (!isLive(v, i) || v.priority > priority) continue;
            if (best < 0 || v.handle < voices[static_cast<size_t>(best)].handle) best = static_cast<int>(i);
        }
        return best;
    }

    void releaseAll() {
        if (!backend) return;
        for (size_t i = 0; i < voices.size(); ++i) backend->stopVoice(static_cast<int>(i));
        voices.assign(kVoiceCount, Voice{});
        backend->freeMusic();
        musicPath.clear();
        musicPaused = false;
        std::map<std::string, std::shared_ptr<SoundData>> dropped;
        {
            std::lock_guard<std::mutex> lock(mutex);
            dropped.swap(cache);
        }
        dropped.clear();  // frees the data while the backend is still open
    }

    // Only with swapping held exclusively (or before any other thread can see the engine).
    void setBackend(std::shared_ptr<AudioBackend> b) {
        b->setVoiceEndedCallback(&onVoiceEnded);
        b->setMusicVolume(musicVolume);
        if (devicePaused) b->setDevicePaused(true);
        backend = std::move(b);  // the old one closes its device here, on this thread
    }
};

AudioEngine& AudioEngine::getInstance() {
    static AudioEngine instance;
    return instance;
}

AudioEngine::AudioEngine() : impl_(std::make_unique<Impl>()) {
    impl_->setBackend(audio::createSilentBackend(kVoiceCount));
}

AudioEngine::~AudioEngine() {
    shutdown();
}

bool AudioEngine::init(const AudioOptions& options) {
    std::unique_lock<std::shared_mutex> swap(impl_->swapping);
    impl_->releaseAll();
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        impl_->warned.clear();  // a new session may have new files: warn afresh
    }
    impl_->setBackend(audio::createSilentBackend(kVoiceCount));  // closes any open device first
    if (options.forceSilent) return false;
    std::string error;
    std::unique_ptr<AudioBackend> sdl = audio::createSdlBackend(options.frequencyHz, kVoiceCount, &error);
    if (!sdl) {
        std::fprintf(stderr, "audio: no sound device (%s); running silent\n", error.c_str());
        return false;
    }
    impl_->setBackend(std::move(sdl));
    return true;
}

void AudioEngine::shutdown() {
    std::unique_lock<std::shared_mutex> swap(impl_->swapping);
    impl_->releaseAll();
    if (!impl_->backend->isSilent()) impl_->setBackend(audio::createSilentBackend(kVoiceCount));
}

bool AudioEngine::isSilent() const {
    return impl_->backend->isSilent();
}

bool AudioEngine::playMusic(const std::string& name, bool loop) {
    Impl& d = *impl_;
    const std::string path = d.resolve(name);
    if (path.empty()) {
        d.backend->stopMusic();  // the new track replaces the old even when it is missing
        return false;
    }
    std::string error;
    if (path != d.musicPath) {
        d.musicPath.clear();
        if (!d.backend->loadMusic(path, &error)) {
            d.warnOnce(path, "cannot decode music '" + path + "': " + error);
            return false;
        }
        d.musicPath = path;
    }
    if (!d.backend->playMusic(loop, &error)) {
        d.warnOnce(path, "cannot play music '" + path + "': " + error);
        return false;
    }
    d.backend->resumeMusic();  // a track started while the channel was paused must sound
    d.musicPaused = false;
    return true;
}

void AudioEngine::stopMusic(bool releaseData) {
    Impl& d = *impl_;
    d.backend->stopMusic();
    d.musicPaused = false;
    if (releaseData) {
        d.backend->freeMusic();
        d.musicPath.clear();
    }
}

void AudioEngine::pauseMusic() {
    if (!impl_->backend->isMusicActive()) return;
    impl_->backend->pauseMusic();
    impl_->musicPaused = true;
}

void AudioEngine::resumeMusic() {
    impl_->backend->resumeMusic();
    impl_->musicPaused = false;
}

bool AudioEngine::isMusicPlaying() const {
    return impl_->backend->isMusicActive();
}

bool AudioEngine::isMusicPaused() const {
    return impl_->musicPaused && impl_->backend->isMusicActive();
}

void AudioEngine::setMusicVolume(float volume) {
    impl_->musicVolume = clampUnit(volume);
    impl_->backend->setMusicVolume(impl_->musicVolume);
}

float AudioEngine::getMusicVolume() const {
    return impl_->musicVolume;
}

int AudioEngine::playEffect(const std::string& name, bool loop, float /*pitch*/, float pan, float gain,
                            int priority) {
    Impl& d = *impl_;
    const std::string path = d.resolve(name);
    if (path.empty()) return kNoHandle;
    std::shared_ptr<SoundData> sound = d.getSound(path);
    if (!sound) return kNoHandle;

    int voice = d.backend->findFreeVoice();
    if (voice < 0) {
        voice = d.findVoiceToSteal(priority);
        if (voice < 0) return kNoHandle;
        d.backend->stopVoice(voice);
    }
    const float clampedGain = clampUnit(gain);
    const float clampedPan = pan >= -1.0f ? std::min(pan, 1.0f) : (pan < -1.0f ? -1.0f : 0.0f);  // NaN: centre
    std::string error;
    if (!d.backend->startVoice(voice, *sound, loop, clampedGain * d.effectsVolume, clampedPan, &error)) {
        d.warnOnce(path, "cannot play '" + path + "': " + error);
        return kNoHandle;
    }
    // Read after the start: the mixer delivers a late end report of the voice's previous
    // sound before the start returns, so only ends of this sound can change the count.
    // An end of this sound that slipped in before the read is caught by isVoiceActive().
    Impl::Voice& v = d.voices[static_cast<size_t>(voice)];
    v.handle = ++d.lastHandle;
    v.endingsAfterStart = gVoiceEndings[static_cast<size_t>(voice)].load();
    v.priority = priority;
    v.gain = clampedGain;
    v.sound = sound.get();
    return v.handle;
}

void AudioEngine::stopEffect(int handle) {
    Impl& d = *impl_;
    const int voice = d.findVoice(handle);
    // Only this handle's own sound may be stopped: once the voice was reused its
    // handle changed, so a stale handle is not found.
    if (voice >= 0 && d.isLive(d.voices[static_cast<size_t>(voice)], static_cast<size_t>(voice))) {
        d.backend->stopVoice(voice);
    }
}

bool AudioEngine::isEffectPlaying(int handle) const {
    const int voice = impl_->findVoice(handle);
    return voice >= 0 && impl_->isLive(impl_->voices[static_cast<size_t>(voice)], static_cast<size_t>(voice));
}

void AudioEngine::pauseAllEffects() {
    impl_->backend->pauseVoices();
}

void AudioEngine::resumeAllEffects() {
    impl_->backend->resumeVoices();
}

void AudioEngine::stopAllEffects() {
    for (int i = 0; i < kVoiceCount; ++i) impl_->backend->stopVoice(i);
}

void AudioEngine::setEffectsVolume(float volume) {
    Impl& d = *impl_;
    d.effectsVolume = clampUnit(volume);
    for (size_t i = 0; i < d.voices.size(); ++i) {
        if (d.isLive(d.voices[i], i)) d.backend->setVoiceVolume(static_cast<int>(i), d.voices[i].gain * d.effectsVolume);
    }
}

float AudioEngine::getEffectsVolume() const {
    return impl_->effectsVolume;
}

void AudioEngine::pauseDevice() {
    impl_->devicePaused = true;
    impl_->backend->setDevicePaused(true);
}

void AudioEngine::resumeDevice() {
    impl_->devicePaused = false;
    impl_->backend->setDevicePaused(false);
}

bool AudioEngine::isDevicePaused() const {
    return impl_->devicePaused;
}

bool AudioEngine::preloadEffect(const std::string& name) {
    const std::string path = impl_->resolve(name);
    return !path.empty() && impl_->preload(path);
}

void AudioEngine::unloadEffect(const std::string& name) {
    Impl& d = *impl_;
    const std::string path = FileUtils::getInstance().fullPathFor(name);
    std::shared_ptr<SoundData> dropped;
    {
        std::lock_guard<std::mutex> lock(d.mutex);
        auto it = d.cache.find(path);
        if (it == d.cache.end()) return;
        dropped = std::move(it->second);
        d.cache.erase(it);
    }
    for (size_t i = 0; i < d.voices.size(); ++i) {
        if (d.voices[i].sound == dropped.get() && d.isLive(d.voices[i], i)) d.backend->stopVoice(static_cast<int>(i));
    }
}

bool AudioEngine::isEffectLoaded(const std::string& name) const {
    const std::string path = FileUtils::getInstance().fullPathFor(name);
    return !path.empty() && impl_->findCached(path) != nullptr;
}

} // namespace eng
