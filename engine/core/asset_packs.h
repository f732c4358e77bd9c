// AssetPacks: the game's files where they arrive after start-up. The browser build
// streams the assets in packs named by the build, fetched when the game first asks for
// them (its loading screens do); on the desktop every file is on disk from the start,
// and every pack is ready at once.
//
// An index written by the build names the files still to come (one line each: pack,
// bytes, full path), so a folder listed before its pack has arrived already names them,
// as it does on the desktop. Without an index nothing is streamed. Main thread only.
//
// Each ask says how soon the player needs the pack (Need): the platform downloads one
// pack at a time, what a screen waits for first, then the music being asked for, then
// what is fetched ahead, so the bytes travel in the order the player meets them.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace eng {

class AssetPacks {
public:
    // A fraction of the bytes in, 0 to 1: below 1 while packs arrive, then exactly 1.0
    // once, when every file of them can be read.
    using Progress = std::function<void(float)>;
    // How soon a pack is needed, most urgent first.
    enum class Need {
        Screen, // a screen waits for it (a loading screen's phases, an editor's pictures)
        Music,  // the music being asked for now: it starts once in; the latest ask goes first
        Ahead,  // the game will soon ask for it; nothing waits
    };
    // Starts fetching one pack (and writing its files); the platform reports back through
    // onPackProgress. Asked again for a pack on its way when the need is more urgent, or
    // for music (the latest music goes first).
    using Fetcher = std::function<void(const std::string& pack, Need need)>;
    // Starts downloading one pack only (its files are written once it is fetched).
    using Prefetcher = std::function<void(const std::string& pack)>;

    static AssetPacks& getInstance();

    // Reads the build's index (on the browser build at start-up). False, with why in
    // error, when it exists but cannot be read; a missing index means nothing is streamed.
    bool loadIndex(const std::string& file, std::string* error = nullptr);
    void setFetcher(Fetcher fetcher) { fetcher_ = std::move(fetcher); }
    void setPrefetcher(Prefetcher prefetcher) { prefetcher_ = std::move(prefetcher); }

    // Whether every named pack is in (packs the index does not name always are).
    bool isReady(const std::vector<std::string>& packs) const;
    // Asks for the packs. Progress runs on the main thread (may be empty); when they are
    // all in it is called with 1.0 at once, before fetch returns.
    void fetch(const std::vector<std::string>& packs, Progress progress, Need need = Need::Screen);
    // Starts downloading packs the game will soon ask for, without waiting for them
    // or writing their files (fetch does that); nothing where nothing is streamed.
    void prefetch(const std::vector<std::string>& packs);
    // Whether the file at this full path belongs to a pack that has not arrived.
    bool isPending(const std::string& path) const;
    // The pack that brings the file at this full path, while it has not arrived; else empty.
    std::string packHolding(const std::string& path) const;
    // Full paths of the files of folder (a full path) whose packs have not arrived.
    std::vector<std::string> pendingFilesIn(const std::string& folder) const;

    // From the platform: fraction of one pack's bytes in; 1 when its files are written.
    void onPackProgress(const std::string& pack, float fraction);

    // Forgets the index, the packs' states and the waiting requests (tests).
    void reset();

private:
    AssetPacks() = default;
    struct Pack {
        double bytes = 0;
        float fraction = 0.f;
        bool asked = false;      // fetch asked the platform for it
        Need told = Need::Ahead; // ... this urgently, at the most
        bool prefetched = false; // ... or prefetch did
        std::vector<std::string> files;
    };
    struct Request {
        std::vector<std::string> packs; // only those still streamed when asked
        Progress progress;
    };
    float fractionOf(const Request& request) const;

    std::map<std::string, Pack> packs_;
    std::vector<Request> requests_;
    Fetcher fetcher_;
    Prefetcher prefetcher_;
};

} // namespace eng
