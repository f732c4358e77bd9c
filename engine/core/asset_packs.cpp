/*
 * Keeps the state of the streamed packs and the requests that wait for them. loadIndex fills the
 * pack map, fetch turns a list of names into a waiting request and asks the platform through the
 * fetcher, and onPackProgress stores each reported fraction and calls the progress callbacks. That
 * fraction alone decides readiness, pending files and finished requests. Names absent from the map
 * count as ready, so the index has to be loaded before the first fetch.
 */
#include "engine/core/asset_packs.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

namespace eng {

namespace {
constexpr float kAllIn = 1.0f;
// Below this a request's progress is never 1: the last step belongs to the files.
constexpr float kAlmostIn = 0.999f;

std::string withSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir.push_back('/');
    return dir;
}

#ifdef __EMSCRIPTEN__
extern "C" {
// The page's pack library (a --js-library of the build): fetches the pack and writes
// its files, then reports back through engine_pack_progress with the same token.
void engine_fetch_pack(const char* name, int token, int need);
// ... downloads it only.
void engine_prefetch_pack(const char* name);
}
constexpr const char* kWebIndex = "/packs/index.txt";
// A token is a position in this list, so names are only ever appended. A pack asked for twice has
// two tokens, and both lead to its name.
std::vector<std::string>& webTokens() {
    static std::vector<std::string> names;
    return names;
}
#endif
} // namespace

AssetPacks& AssetPacks::getInstance() {
    static AssetPacks* instance = [] {
        auto* packs = new AssetPacks();
#ifdef __EMSCRIPTEN__
        // The boot pack brought the index before the game started.
        std::string error;
        if (!packs->loadIndex(kWebIndex, &error)) std::fprintf(stderr, "%s\n", error.c_str());
        packs->setFetcher([](const std::string& pack, Need need) {
            // Stored before the call, so that a report made during it already finds its token.
            webTokens().push_back(pack);
            engine_fetch_pack(pack.c_str(), static_cast<int>(webTokens().size() - 1), static_cast<int>(need));
        });
        packs->setPrefetcher([](const std::string& pack) { engine_prefetch_pack(pack.c_str()); });
#endif
        return packs;
    }();
    return *instance;
}

// Adds to what is already held: bytes are summed and files appended per pack. A malformed line
// stops the reading, and the packs of the lines before it stay.
bool AssetPacks::loadIndex(const std::string& file, std::string* error) {
    std::ifstream in(file);
    if (!in) return true; // nothing is streamed
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.empty()) continue;
        const auto tab1 = line.find('\t');
        const auto tab2 = tab1 == std::string::npos ? tab1 : line.find('\t', tab1 + 1);
        long long bytes = -1;
        bool ok = tab2 != std::string::npos && tab2 + 1 < line.size() && line[tab2 + 1] == '/';
        if (ok) {
            // The number must fill its whole field: for 12x the parse stops at the x, short of
            // tab2, and the line is refused.
            const auto res = std::from_chars(line.data() + tab1 + 1, line.data() + tab2, bytes);
            ok = res.ec == std::errc() && res.ptr == line.data() + tab2 && bytes >= 0;
        }
        if (!ok) {
            if (error) *error = file + ":" + std::to_string(number) + ": not 'pack<TAB>bytes<TAB>/full/path'";
            return false;
        }
        Pack& pack = packs_[line.substr(0, tab1)];
        pack.bytes += static_cast<double>(bytes);
        pack.files.push_back(line.substr(tab2 + 1));
    }
    return true;
}

bool AssetPacks::isReady(const std::vector<std::string>& packs) const {
    return std::all_of(packs.begin(), packs.end(), [this](const std::string& name) {
        auto it = packs_.find(name);
        return it == packs_.end() || it->second.fraction >= kAllIn;
    });
}

// Mean of the packs' fractions weighted by size: 300 bytes at 1.0 and 100 bytes at 0.5 give 350 /
// 400 = 0.875. The lookup throws on an unknown name, so a request may hold indexed packs only,
// which fetch sees to.
float AssetPacks::fractionOf(const Request& request) const {
    double total = 0, in = 0;
    for (const std::string& name : request.packs) {
        const Pack& pack = packs_.at(name);
        // An empty pack still counts for something, or its wait would show no progress.
        const double weight = std::max(pack.bytes, 1.0);
        total += weight;
        in += weight * pack.fraction;
    }
    return total > 0 ? static_cast<float>(in / total) : kAllIn;
}

void AssetPacks::fetch(const std::vector<std::string>& packs, Progress progress, Need need) {
    Request request;
    for (const std::string& name : packs) {
        auto it = packs_.find(name);
        if (it != packs_.end() && it->second.fraction < kAllIn) request.packs.push_back(name);
    }
    if (request.packs.empty()) {
        if (progress) progress(kAllIn);
        return;
    }
    request.progress = std::move(progress);
    // Names are copied here because the request is moved away before the fetcher runs.
    std::vector<std::string> toAsk;
    for (const std::string& name : request.packs) {
        Pack& pack = packs_.at(name);
        // Music is asked again each time: the track asked for last is the one to hear.
        if (!pack.asked || need < pack.told || need == Need::Music) {
            // told only moves towards Screen. A pack asked for as Ahead is asked again for Screen,
            // but a later Ahead ask is not passed on.
            pack.asked = true;
            pack.told = std::min(pack.told, need);
            toAsk.push_back(name);
        }
    }
    if (request.progress) request.progress(std::min(fractionOf(request), kAlmostIn));
    requests_.push_back(std::move(request));
    // Asked last: a fetcher may answer at once, and the request must be waiting by then.
    for (const std::string& name : toAsk)
        if (fetcher_) fetcher_(name, need);
}

void AssetPacks::prefetch(const std::vector<std::string>& packs) {
    for (const std::string& name : packs) {
        auto it = packs_.find(name);
        // A prefetched pack can still be fetched, since fetch looks at asked and not at
        // prefetched.
        if (it == packs_.end() || it->second.fraction >= kAllIn || it->second.asked || it->second.prefetched) continue;
        it->second.prefetched = true;
        if (prefetcher_) prefetcher_(name);
    }
}

void AssetPacks::onPackProgress(const std::string& pack, float fraction) {
    auto it = packs_.find(pack);
    if (it == packs_.end()) return;
    it->second.fraction = std::clamp(fraction, 0.f, kAllIn);
    // Taken out before the calls: a progress callback may ask for more packs.
    std::vector<Request> done;
    std::vector<Request> waiting;
    // A request leaves the waiting list once its last pack is in, so its callback gets 1.0 a
    // single time.
    for (Request& r : requests_) (isReady(r.packs) ? done : waiting).push_back(std::move(r));
    requests_ = std::move(waiting);
    for (const Request& r : requests_)
        if (r.progress) r.progress(std::min(fractionOf(r), kAlmostIn));
    for (const Request& r : done)
        if (r.progress) r.progress(kAllIn);
}

bool AssetPacks::isPending(const std::string& path) const {
    return !packHolding(path).empty();
}

std::string AssetPacks::packHolding(const std::string& path) const {
    for (const auto& [name, pack] : packs_)
        if (pack.fraction < kAllIn && std::find(pack.files.begin(), pack.files.end(), path) != pack.files.end()) return name;
    return {};
}

// Lists direct children only. For /assets/ui the prefix is /assets/ui/, so /assets/ui/a.png is
// taken, while /assets/ui/icons/b.png has a further slash and /assets/ui2/a.png does not match.
std::vector<std::string> AssetPacks::pendingFilesIn(const std::string& folder) const {
    const std::string dir = withSlash(folder);
    std::vector<std::string> out;
    for (const auto& [name, pack] : packs_) {
        if (pack.fraction >= kAllIn) continue;
        for (const std::string& path : pack.files) {
            if (path.size() > dir.size() && path.compare(0, dir.size(), dir) == 0 &&
                path.find('/', dir.size()) == std::string::npos)
                out.push_back(path);
        }
    }
    return out;
}

// Packs and requests go together, as fractionOf needs the packs of each waiting request. Dropped
// requests get no last call, and the fetchers stay set.
void AssetPacks::reset() {
    packs_.clear();
    requests_.clear();
}

} // namespace eng

#ifdef __EMSCRIPTEN__
extern "C" EMSCRIPTEN_KEEPALIVE void engine_pack_progress(int token, double fraction) {
    auto& tokens = eng::webTokens();
    if (token >= 0 && static_cast<std::size_t>(token) < tokens.size())
        eng::AssetPacks::getInstance().onPackProgress(tokens[static_cast<std::size_t>(token)], static_cast<float>(fraction));
}
#endif
