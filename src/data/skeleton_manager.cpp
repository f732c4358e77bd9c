#include "data/skeleton_manager.h"
#include "app/warning.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <optional>

#include "data/save_manager.h"
#include "engine/core/file_utils.h"
#include "engine/core/task_pool.h"
#include "engine/core/value.h"
#include "engine/render/picture_limits.h"
#include "engine/render/texture.h"
#include "engine/render/texture_cache.h"
#include "engine/skeleton/atlas.h"
#include "engine/skeleton/attachment.h"
#include "engine/skeleton/skeleton_data.h"
#include "engine/skeleton/skeleton_json.h"
#include "engine/skeleton/skeleton_node.h"

namespace {

constexpr float kProgressShortfall = 0.01f; // each worker report stays this far below its exact fraction
constexpr float kProgressDone = 1.0f;

void catalogWarn(const std::string& message) { warn("", "", "skeleton catalog: " + message); }

std::string itemLabel(const char* file, size_t index) { return std::string(file) + ": [" + std::to_string(index) + "]"; }

// Reads a root array of dictionaries; false with error naming the file otherwise.
bool readEntries(const char* file, eng::ValueVector& out, std::string* error) {
    std::string why;
    std::optional<eng::Value> root = eng::FileUtils::getInstance().readPlist(file, &why);
    if (!root) {
        if (error) *error = why.empty() ? std::string(file) + ": cannot be read" : why;
        return false;
    }
    if (root->getType() != eng::Value::Type::Vector) {
        if (error)
            *error = std::string(file) + ": root is " + eng::Value::typeName(root->getType()) + ", expected an array";
        return false;
    }
    out = root->asVector();
    if (out.empty()) {
        if (error) *error = std::string(file) + ": no entries";
        return false;
    }
    for (size_t i = 0; i < out.size(); ++i) {
        if (out[i].getType() != eng::Value::Type::Map) {
            if (error) *error = itemLabel(file, i) + ": expected a dictionary, found " + eng::Value::typeName(out[i].getType());
            return false;
        }
    }
    return true;
}

// The required text under "name"; false with error naming the element.
bool readName(const char* file, size_t index, const eng::Value& entry, std::string& out, std::string* error) {
    const eng::Value* name = entry.find("name");
    if (!name) {
        if (error) *error = itemLabel(file, index) + ": missing key 'name'";
        return false;
    }
    const auto type = name->getType();
    out = name->asString();
    if (out.empty() || type == eng::Value::Type::Map || type == eng::Value::Type::Vector) {
        if (error) *error = itemLabel(file, index) + ": 'name' must be non-empty text";
        return false;
    }
    return true;
}

std::string folderOf(const std::string& fileName) {
    const std::string full = eng::FileUtils::getInstance().fullPathFor(fileName);
    return full.empty() ? std::string() : std::filesystem::path(full).parent_path().string();
}

} // namespace

bool SkeletonManager::checkFiles(SkeletonType type, std::string* error) const {
    auto failed = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    const SkeletonParam* param = findParam(type);
    if (!param) return failed(std::string(kParamFile) + ": no entry " + std::to_string(static_cast<int>(type)));
    const auto atlasEntry = atlases_.find(param->atlasName);
    if (atlasEntry == atlases_.end())
        return failed(std::string(kAtlasFile) + ": no atlas '" + param->atlasName + "' (named by " + kParamFile + ")");
    const eng::FileUtils& files = eng::FileUtils::getInstance();
    std::string why;
    const std::string atlasFile = param->atlasName + kAtlasExtension;
    const std::string skelFile = param->name + kSkeletonExtension;
    // Files still on their way (the browser build streams its assets) cannot be checked
    // yet; the loading screen that brings them loads them, and names a broken one then.
    if (files.isFileToCome(atlasFile) || files.isFileToCome(skelFile)) return true;
    const std::optional<std::string> atlasText = files.readText(atlasFile, &why);
    if (!atlasText) return failed(why.empty() ? atlasFile + ": cannot be read" : why);
    const std::shared_ptr<eng::Atlas> atlas = eng::loadAtlas(*atlasText, atlasFile, &why);
    if (!atlas) return failed(why);
    const std::string folder = folderOf(atlasFile);
    for (const eng::AtlasPage& page : atlas->getPages()) {
        const std::string picture = (std::filesystem::path(folder) / page.name).string();
        if (!std::filesystem::exists(picture)) return failed(atlasFile + ": page picture " + page.name + " is missing");
        if (!eng::checkPictureSize(picture, &why)) return failed(why);
    }
    const std::optional<std::string> json = files.readText(skelFile, &why);
    if (!json) return failed(why.empty() ? skelFile + ": cannot be read" : why);
    if (!eng::loadSkeletonData(*json, skelFile, atlas.get(), atlasEntry->second.scale, &why))
        return failed(why.empty() ? skelFile + ": cannot be read" : why);
    return true;
}

// Everything the worker touches: copied in on the main thread, results read back
// there by finishLoad. The worker never sees the manager's own maps, so a stray
// newSkeleton during a load is slow, never a data race.
struct SkeletonManager::LoadJob {
    struct Item {
        SkeletonType type = SkeletonType::None;
        std::string name, atlasName;
        float scale = kSpineScale;
        bool cached = false;      // already in the cache when the load began: skipped
        std::string listError;    // the atlas is not in the atlas catalog
        std::shared_ptr<const eng::SkeletonData> data;
        std::string error;
    };
    struct AtlasState {
        std::shared_ptr<eng::Atlas> atlas;
        std::string folder;
        bool parsedHere = false;
        std::string error;
    };
    std::vector<Item> items;
    std::unordered_map<std::string, AtlasState> atlases;
    float step = 1.0f;
    ProgressCallback onProgress;

    void run() {
        const eng::FileUtils& files = eng::FileUtils::getInstance();
        for (size_t k = 1; k <= items.size(); ++k) {
            Item& item = items[k - 1];
            if (item.cached) continue;
            if (!item.listError.empty()) {
                item.error = item.listError;
            } else {
                AtlasState& a = atlases[item.atlasName];
                if (!a.atlas && a.error.empty()) {
                    const std::string atlasFile = item.atlasName + kAtlasExtension;
                    std::optional<std::string> text = files.readText(atlasFile, &a.error);
                    if (text) a.atlas = eng::loadAtlas(*text, atlasFile, &a.error);
                    if (a.atlas) {
                        a.folder = folderOf(atlasFile);
                        a.parsedHere = true;
                        a.error.clear();
                    } else if (a.error.empty()) {
                        a.error = atlasFile + ": cannot be read";
                    }
                }
                if (a.atlas) {
                    const std::string skelFile = item.name + kSkeletonExtension;
                    std::optional<std::string> json = files.readText(skelFile, &item.error);
                    if (json) item.data = eng::loadSkeletonData(*json, skelFile, a.atlas.get(), item.scale, &item.error);
                    if (!item.data && item.error.empty()) item.error = skelFile + ": cannot be read";
                } else {
                    item.error = a.error;
                }
            }
            // A failed type still counts as done: the loading screen must reach 1.0, and
            // newSkeleton falls back to reading the files (and warns again) if it is used.
            if (onProgress) onProgress(static_cast<float>(k) * step - kProgressShortfall);
        }
    }
};

SkeletonManager& SkeletonManager::getInstance() {
    static SkeletonManager instance;
    return instance;
}

bool SkeletonManager::load(std::string* error) {
    if (!params_.empty()) return true;
    std::vector<SkeletonParam> params;
    eng::ValueVector entries;
    if (!readEntries(kParamFile, entries, error)) return false;
    for (size_t i = 0; i < entries.size(); ++i) {
        SkeletonParam p;
        if (!readName(kParamFile, i, entries[i], p.name, error)) return false;
        const eng::Value* atlasName = entries[i].find("atlasName");
        p.atlasName = atlasName ? atlasName->asString() : p.name;
        if (p.atlasName.empty()) p.atlasName = p.name;
        if (const eng::Value* skins = entries[i].find("skins")) {
            if (skins->getType() != eng::Value::Type::Vector) {
                if (error) *error = itemLabel(kParamFile, i) + " ('" + p.name + "'): 'skins' must be an array";
                return false;
            }
            for (const eng::Value& skin : skins->asVector()) p.skins.push_back(skin.asString());
        }
        params.push_back(std::move(p));
    }

    std::unordered_map<std::string, SkeletonAtlas> atlases;
    if (!readEntries(kAtlasFile, entries, error)) return false;
    for (size_t i = 0; i < entries.size(); ++i) {
        std::string name;
        if (!readName(kAtlasFile, i, entries[i], name, error)) return false;
        SkeletonAtlas& a = atlases[name];
        if (const eng::Value* scale = entries[i].find("scale")) {
            // Read wide first: "inf" and values beyond float are no scale either.
            const double wide = scale->asDouble();
            a.scale = std::isfinite(wide) && wide <= std::numeric_limits<float>::max() ? static_cast<float>(wide) : 0.0f;
            if (!(a.scale > 0.0f)) {
                if (error) *error = itemLabel(kAtlasFile, i) + " ('" + name + "'): 'scale' must be a positive number";
                return false;
            }
        }
    }
    // Committed only once both files are sound, so a failed load can be retried.
    params_ = std::move(params);
    atlases_ = std::move(atlases);
    return true;
}

const SkeletonManager::SkeletonParam* SkeletonManager::findParam(SkeletonType type) const {
    const int index = static_cast<int>(type);
    if (index < 0 || static_cast<size_t>(index) >= params_.size()) return nullptr;
    return &params_[static_cast<size_t>(index)];
}

eng::RefPtr<eng::SkeletonNode> SkeletonManager::newSkeleton(SkeletonType type) {
    const SkeletonParam* p = findParam(type);
    if (!p) {
        catalogWarn(std::string(kParamFile) + ": type " + std::to_string(static_cast<int>(type)) +
                    " is not in the catalog");
        return nullptr;
    }
    auto atlas = atlases_.find(p->atlasName);
    if (atlas == atlases_.end()) {
        catalogWarn(std::string(kAtlasFile) + ": atlas '" + p->atlasName + "' (used by type " +
                    std::to_string(static_cast<int>(type)) + ", '" + p->name + "') is not listed");
        return nullptr;
    }
    eng::RefPtr<eng::SkeletonNode> node;
    if (auto cached = cache_.find(type); cached != cache_.end()) {
        node = eng::SkeletonNode::createWithData(cached->second.data, cached->second.atlas, cached->second.folder,
                                                 atlas->second.pages);
    } else {
        // Slow path: this node parses its own copy (warns with the file on failure).
        node = eng::SkeletonNode::createWithFiles(p->name + kSkeletonExtension, p->atlasName + kAtlasExtension,
                                                  atlas->second.scale);
    }
    if (!node) return nullptr;
    if (!p->skins.empty()) node->setSkin(p->skins.front());
    return node;
}

const std::vector<std::string>& SkeletonManager::getSkins(SkeletonType type) const {
    static const std::vector<std::string> kNone;
    const SkeletonParam* p = findParam(type);
    if (!p) {
        catalogWarn(std::string(kParamFile) + ": type " + std::to_string(static_cast<int>(type)) +
                    " is not in the catalog (no skins)");
        return kNone;
    }
    return p->skins;
}

SkeletonType SkeletonManager::getCurrentPlayerSkel() const {
    return SaveManager::getInstance().getPlayerType() == PlayerType::Kunoichi ? SkeletonType::Kunoichi
                                                                               : SkeletonType::None;
}

std::vector<SkeletonType> SkeletonManager::collect(const std::set<std::string>& files) const {
    // Type order, so progress reports are the same on every run and platform.
    std::vector<SkeletonType> out;
    for (size_t i = 0; i < params_.size(); ++i)
        if (files.count(params_[i].name + kSkeletonExtension)) out.push_back(static_cast<SkeletonType>(i));
    return out;
}

void SkeletonManager::loadList(const std::set<std::string>& files, ProgressCallback onProgress) {
    const std::vector<SkeletonType> types = collect(files);
    if (types.empty()) {
        if (onProgress) onProgress(kProgressDone);
        return;
    }
    auto job = std::make_shared<LoadJob>();
    job->step = 1.0f / static_cast<float>(types.size());
    job->onProgress = std::move(onProgress);
    for (SkeletonType type : types) {
        const SkeletonParam& p = *findParam(type);
        LoadJob::Item item;
        item.type = type;
        item.name = p.name;
        item.atlasName = p.atlasName;
        item.cached = isCached(type);
        auto atlas = atlases_.find(p.atlasName);
        if (atlas == atlases_.end()) {
            item.listError = std::string(kAtlasFile) + ": atlas '" + p.atlasName + "' (used by type " +
                             std::to_string(static_cast<int>(type)) + ", '" + p.name + "') is not listed";
        } else {
            item.scale = atlas->second.scale;
            LoadJob::AtlasState& state = job->atlases[p.atlasName];
            state.atlas = atlas->second.atlas;
            state.folder = atlas->second.folder;
        }
        job->items.push_back(std::move(item));
    }
    eng::TaskPool::getInstance().enqueue([job] { job->run(); },
                                         [this, job] {
                                             finishLoad(*job);
                                             if (job->onProgress) job->onProgress(kProgressDone);
                                         });
}

void SkeletonManager::finishLoad(LoadJob& job) {
    for (auto& [name, state] : job.atlases) {
        if (!state.parsedHere) continue;
        auto it = atlases_.find(name);
        if (it != atlases_.end() && !it->second.atlas) {
            it->second.atlas = state.atlas;
            it->second.folder = state.folder;
        }
    }
    for (LoadJob::Item& item : job.items) {
        if (item.cached) continue;
        if (!item.data) {
            catalogWarn(item.error + " (type " + std::to_string(static_cast<int>(item.type)) + ", not preloaded)");
            continue;
        }
        const LoadJob::AtlasState& state = job.atlases[item.atlasName];
        // Data keeps the atlas it was built with, even if another load stored a twin first.
        cache_.try_emplace(item.type, CachedData{std::move(item.data), state.atlas, state.folder});
    }
}

void SkeletonManager::unloadList(const std::set<std::string>& files) {
    for (SkeletonType type : collect(files)) cache_.erase(type);
}

std::string SkeletonManager::pagePath(const SkeletonAtlas& atlas, size_t page) const {
    const std::string& name = atlas.atlas->getPages()[page].name;
    if (!atlas.folder.empty()) {
        std::string besideAtlas = (std::filesystem::path(atlas.folder) / name).string();
        if (eng::FileUtils::getInstance().isFileExist(besideAtlas)) return besideAtlas;
    }
    return name;
}

// One page after the other: a decoded picture waits for the main thread to take it, so
// asking for all at once would hold every page twice at the peak.
struct SkeletonManager::PageLoad {
    struct Page {
        std::string atlasName; // in the catalog's atlases, or a named skeleton's name
        bool named = false;
        size_t index = 0;
        std::string path;
    };
    std::vector<Page> pages;
    size_t next = 0;
    std::function<void()> onDone;
};

namespace {

// The atlas pages the region attachments of a skin draw from.
void addSkinPages(const eng::Skin* skin, std::set<int>& out) {
    if (!skin) return;
    for (const auto& slot : skin->attachments)
        for (const auto& [key, attachment] : slot)
            if (attachment && attachment->type == eng::AttachmentType::Region)
                if (const auto* region = static_cast<const eng::RegionAttachment*>(attachment.get())->region)
                    out.insert(region->page);
}

} // namespace

void SkeletonManager::loadPages(const std::vector<SkeletonType>& types, std::function<void()> onDone,
                                const SkinChoice& onlySkin) {
    auto load = std::make_shared<PageLoad>();
    load->onDone = std::move(onDone);
    std::set<std::string> seen;
    for (SkeletonType type : types) {
        const SkeletonParam* p = findParam(type);
        if (!p || !seen.insert(p->atlasName).second) continue;
        auto it = atlases_.find(p->atlasName);
        if (it == atlases_.end() || !it->second.atlas) continue; // never parsed: drawn the slow way
        SkeletonAtlas& a = it->second;
        const size_t count = a.atlas->getPages().size();
        a.pages.resize(count);
        // A costume lives on its own pages: only the worn one is drawn in a fight.
        std::set<int> wanted;
        auto skin = onlySkin.find(type);
        auto cached = cache_.find(type);
        const bool chosen = skin != onlySkin.end() && cached != cache_.end();
        if (chosen) {
            addSkinPages(cached->second.data->defaultSkin, wanted);
            addSkinPages(cached->second.data->findSkin(skin->second), wanted);
            seen.erase(p->atlasName); // another type on this atlas may want other pages
        }
        for (size_t i = 0; i < count; ++i) {
            if (chosen && !wanted.count(static_cast<int>(i))) continue;
            if (a.pages[i] && a.pages[i]->isValid()) continue;
            const bool queued = std::any_of(load->pages.begin(), load->pages.end(), [&](const PageLoad::Page& q) {
                return q.atlasName == p->atlasName && q.index == i;
            });
            if (!queued) load->pages.push_back({p->atlasName, false, i, pagePath(a, i)});
        }
    }
    loadNextPage(std::move(load));
}

void SkeletonManager::loadNextPage(std::shared_ptr<PageLoad> load) {
    if (load->next == load->pages.size()) {
        if (load->onDone) load->onDone();
        return;
    }
    const PageLoad::Page& page = load->pages[load->next++];
    eng::TextureCache::getInstance().addImageAsync(page.path, [this, load, page](eng::Texture* t) {
        SkeletonAtlas* record = findAtlasRecord(page.atlasName, page.named);
        if (t && record && page.index < record->pages.size()) record->pages[page.index] = t->shared_from_this();
        loadNextPage(load);
    });
}

SkeletonManager::SkeletonAtlas* SkeletonManager::findAtlasRecord(const std::string& atlasName, bool named) {
    if (named) {
        auto it = named_.find(atlasName);
        return it == named_.end() ? nullptr : &it->second.atlas;
    }
    auto it = atlases_.find(atlasName);
    return it == atlases_.end() ? nullptr : &it->second;
}

void SkeletonManager::loadNamed(const std::vector<std::string>& names, std::function<void()> onDone) {
    auto load = std::make_shared<PageLoad>();
    load->onDone = std::move(onDone);
    const eng::FileUtils& files = eng::FileUtils::getInstance();
    for (const std::string& name : names) {
        if (!named_.count(name)) {
            // Small files, parsed here: the kit is three skeletons of a few kilobytes.
            const std::string atlasFile = name + kAtlasExtension, skelFile = name + kSkeletonExtension;
            std::string error;
            NamedData entry;
            std::optional<std::string> text = files.readText(atlasFile, &error);
            if (text) entry.atlas.atlas = eng::loadAtlas(*text, atlasFile, &error);
            std::optional<std::string> json = entry.atlas.atlas ? files.readText(skelFile, &error) : std::nullopt;
            if (json) entry.data = eng::loadSkeletonData(*json, skelFile, entry.atlas.atlas.get(), kSpineScale, &error);
            if (!entry.data) {
                catalogWarn((error.empty() ? name + ": cannot be read" : error) + " (not preloaded)");
                continue;
            }
            entry.atlas.folder = folderOf(atlasFile);
            named_.emplace(name, std::move(entry));
        }
        SkeletonAtlas& a = named_[name].atlas;
        a.pages.resize(a.atlas->getPages().size());
        for (size_t i = 0; i < a.pages.size(); ++i)
            if (!a.pages[i] || !a.pages[i]->isValid()) load->pages.push_back({name, true, i, pagePath(a, i)});
    }
    loadNextPage(std::move(load));
}

eng::RefPtr<eng::SkeletonNode> SkeletonManager::newNamedSkeleton(const std::string& name) {
    if (auto it = named_.find(name); it != named_.end())
        return eng::SkeletonNode::createWithData(it->second.data, it->second.atlas.atlas, it->second.atlas.folder,
                                                 it->second.atlas.pages);
    return eng::SkeletonNode::createWithFiles(name + kSkeletonExtension, name + kAtlasExtension, kSpineScale);
}

void SkeletonManager::unloadNamed() {
    std::vector<std::string> keys;
    for (auto& [name, entry] : named_)
        for (auto& page : entry.atlas.pages)
            if (page) keys.push_back(page->getKey());
    named_.clear();
    for (const std::string& key : keys) eng::TextureCache::getInstance().removeUnusedTexture(key);
}

void SkeletonManager::unloadPagesExcept(const std::vector<SkeletonType>& keep) {
    std::set<std::string> kept;
    for (SkeletonType type : keep)
        if (const SkeletonParam* p = findParam(type)) kept.insert(p->atlasName);
    eng::TextureCache& textures = eng::TextureCache::getInstance();
    for (auto& [name, a] : atlases_) {
        if (kept.count(name) || !a.atlas) continue;
        a.pages.clear();
        // Also the pages a node decoded itself at its first draw: they sit in the cache.
        for (size_t i = 0; i < a.atlas->getPages().size(); ++i) textures.removeUnusedTexture(pagePath(a, i));
    }
}

int SkeletonManager::getHeldPageCount(SkeletonType type) const {
    const SkeletonParam* p = findParam(type);
    if (!p) return 0;
    auto it = atlases_.find(p->atlasName);
    if (it == atlases_.end()) return 0;
    int held = 0;
    for (const auto& page : it->second.pages) held += page && page->isValid() ? 1 : 0;
    return held;
}

std::string SkeletonManager::getFileName(SkeletonType type) const {
    const SkeletonParam* p = findParam(type);
    return p ? p->name + kSkeletonExtension : std::string();
}

bool SkeletonManager::hasPages(SkeletonType type) const {
    const SkeletonParam* p = findParam(type);
    if (!p) return false;
    auto it = atlases_.find(p->atlasName);
    if (it == atlases_.end() || !it->second.atlas || it->second.pages.size() != it->second.atlas->getPages().size())
        return false;
    for (const auto& page : it->second.pages)
        if (!page || !page->isValid()) return false;
    return true;
}

void SkeletonManager::resetForTests() {
    named_.clear();
    params_.clear();
    atlases_.clear();
    cache_.clear();
}
