// SkeletonManager: which files make up each kind of skeletal animation, and the
// parsed skeleton data kept in memory so that creating a node mid-fight is cheap.
// Callers ask for nodes by SkeletonType and never name files.
//
// Files (through eng::FileUtils): "skel-param.plist" (root array, element n is type n:
// "name" required, "atlasName" default the name, "skins" default none) and
// "skel-atlas.plist" (root array: "name" required, "scale" default kSpineScale).
// A type's skeleton file is name + ".skel" (our JSON format), its atlas
// atlasName + ".atlas"; page images sit beside the atlas or on the search paths.
// Main thread only, except that loadList's progress callback runs on the worker.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/enum_class_hash.h"
#include "data/skeleton_type.h"
#include "engine/scene/ref.h"

namespace eng {
class Atlas;
class SkeletonNode;
class Texture;
struct SkeletonData;
} // namespace eng

class SkeletonManager {
public:
    static constexpr float kSpineScale = 0.56f; // default build scale of an atlas's skeletons
    static constexpr const char* kParamFile = "skel-param.plist";
    static constexpr const char* kAtlasFile = "skel-atlas.plist";
    static constexpr const char* kSkeletonExtension = ".skel";
    static constexpr const char* kAtlasExtension = ".atlas";

    struct SkeletonParam {
        std::string name;               // skeleton base name
        std::string atlasName;          // atlas base name
        std::vector<std::string> skins; // in order; the first is applied to every new node
    };
    struct SkeletonAtlas {
        float scale = kSpineScale;          // build scale of every skeleton using this atlas
        std::shared_ptr<eng::Atlas> atlas;  // parsed once, on first need; kept until exit
        std::string folder;                 // where the atlas file was found (page images first)
        // Decoded page textures by page index (loadPages), handed to every new node; empty
        // or null entries: a node decodes that page itself at its first draw.
        std::vector<std::shared_ptr<eng::Texture>> pages;
    };
    // Progress 0..1; intermediate values come from the worker thread, 1.0 from the main thread.
    using ProgressCallback = std::function<void(float)>;

    static SkeletonManager& getInstance();

    // Reads both catalog files once (a later call does nothing once loaded). False, with
    // error naming the file and element ("skel-param.plist: [3]: missing key 'name'"),
    // and the catalog left empty, on a missing or malformed file.
    bool load(std::string* error = nullptr);
    bool isLoaded() const { return !params_.empty(); }

    // A new node, not yet added anywhere, with the type's first skin applied: from cached
    // data when preloaded, otherwise by reading the files. nullptr, with one warning line
    // naming the file and item, for a type not in the catalog, an atlas not listed in
    // "skel-atlas.plist", or files that fail to load.
    eng::RefPtr<eng::SkeletonNode> newSkeleton(SkeletonType type);
    // Reads and parses the type's atlas and skeleton files as newSkeleton would, and
    // checks the size each atlas page's picture declares, without keeping anything:
    // false with error naming the file and item when a fight could not show the type.
    // Files still to come (an asset pack not yet arrived) pass: they cannot be read yet.
    bool checkFiles(SkeletonType type, std::string* error) const;
    // Skin names of the type; an empty list (and a warning) for a type not in the catalog.
    const std::vector<std::string>& getSkins(SkeletonType type) const;
    // Kunoichi when the saved progress of PlayerType 1 is loaded, otherwise None.
    SkeletonType getCurrentPlayerSkel() const;

    // Parses, on the task pool's worker, every type whose name + ".skel" is in files and
    // is not cached yet. With n matching types the k-th (in type order) reports
    // k / n - 0.01 from the worker once parsed (cached ones report nothing); the final
    // 1.0 comes on the main thread, after the parsed data has been stored. No match:
    // 1.0 at once, on the caller's thread. onProgress may be empty.
    void loadList(const std::set<std::string>& files, ProgressCallback onProgress);
    // Drops the cached data of every type whose name + ".skel" is in files. Parsed atlases
    // stay. Nodes already made keep their own share of the data.
    void unloadList(const std::set<std::string>& files);
    bool isCached(SkeletonType type) const { return cache_.count(type) != 0; }

    // Decodes, through the texture cache (on the task pool, one page at a time), the
    // atlas pages of every type in types whose atlas has been parsed (by loadList), and
    // keeps them for the nodes made from then on, so that no node's first draw decodes
    // a picture. A type given a skin in onlySkin (the fighter's worn costume) gets only
    // the pages that skin and the default skin draw from (its data must be cached).
    // onDone runs once on the main thread when every page has reported (at once, on the
    // caller's thread, when there is nothing to decode); may be empty.
    using SkinChoice = std::unordered_map<SkeletonType, std::string, EnumClassHash>;
    void loadPages(const std::vector<SkeletonType>& types, std::function<void()> onDone,
                   const SkinChoice& onlySkin = {});
    // Lets go of the pages of every atlas that no type in keep uses; a page nothing
    // else holds (no live node) leaves the texture cache too.
    void unloadPagesExcept(const std::vector<SkeletonType>& keep);
    // Skeletons outside the catalog (the fight's emergency kit), known by base name: name
    // + ".skel" with name + ".atlas", at kSpineScale. loadNamed parses those not parsed yet
    // and decodes their atlas pages (as loadPages does), then calls onDone on the main
    // thread; newNamedSkeleton makes a node from that data, or reads the files itself
    // when it was never loaded (nullptr, with a warning, when that fails); unloadNamed
    // forgets the data and lets go of the pages.
    void loadNamed(const std::vector<std::string>& names, std::function<void()> onDone);
    eng::RefPtr<eng::SkeletonNode> newNamedSkeleton(const std::string& name);
    void unloadNamed();
    bool isNamedLoaded(const std::string& name) const { return named_.count(name) != 0; }
    // The types whose skeleton file is among files (file names with their ending).
    std::vector<SkeletonType> getTypesOf(const std::set<std::string>& files) const { return collect(files); }
    // The skeleton file name of a type ("goblin.skel"); empty for a type not in the catalog.
    std::string getFileName(SkeletonType type) const;
    // True while the atlas of the type has every page decoded and held.
    bool hasPages(SkeletonType type) const;
    // How many of the atlas pages of the type are decoded and held.
    int getHeldPageCount(SkeletonType type) const;

    // Empties the catalog, atlases and cache, as in a new process; for tests. Wait for
    // pending loadList tasks first.
    void resetForTests();

private:
    struct CachedData {
        std::shared_ptr<const eng::SkeletonData> data;
        std::shared_ptr<eng::Atlas> atlas; // the one data was built with
        std::string folder;
    };
    struct LoadJob;
    SkeletonManager() = default;
    std::vector<SkeletonType> collect(const std::set<std::string>& files) const;
    const SkeletonParam* findParam(SkeletonType type) const;
    void finishLoad(LoadJob& job);
    std::string pagePath(const SkeletonAtlas& atlas, size_t page) const;
    struct PageLoad;
    void loadNextPage(std::shared_ptr<PageLoad> load);
    SkeletonAtlas* findAtlasRecord(const std::string& atlasName, bool named);

    std::vector<SkeletonParam> params_; // indexed by type
    std::unordered_map<std::string, SkeletonAtlas> atlases_;
    std::unordered_map<SkeletonType, CachedData, EnumClassHash> cache_;
    struct NamedData {
        std::shared_ptr<const eng::SkeletonData> data;
        SkeletonAtlas atlas;
    };
    std::unordered_map<std::string, NamedData> named_;
};
