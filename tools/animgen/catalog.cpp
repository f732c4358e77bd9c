// The skeleton catalog: element n of skel-param.plist is skeleton type n. Types whose
// files are not generated yet are listed with the names their files will have.
#include <algorithm>
#include <fstream>

#include "animgen/content.h"
#include "engine/core/plist.h"
#include "engine/core/value.h"

namespace animgen {

// Returns the existing book when the name is known, and then ignores set, so the first caller
// decides the folder. Books are held by pointer, so a returned reference stays valid as more are
// added.
PartBook& Content::book(const std::string& atlasName, const std::string& set) {
    for (auto& b : books_)
        if (b->name() == atlasName) return *b;
    books_.push_back(std::make_unique<PartBook>(atlasName, set));
    return *books_.back();
}

// Adds a figure without looking for an equal name; with duplicates, findFigure returns the
// earliest. The deque grows at its end, which keeps earlier Figure references valid. The set is
// taken from the book, while skins, blows and notes are left for the caller to fill.
Figure& Content::figure(const std::string& name, PartBook& book) {
    Figure& f = figures_.emplace_back();
    f.name = name;
    f.set = book.set();
    f.rig = std::make_unique<Rig>(book);
    return f;
}

const Figure* Content::findFigure(const std::string& name) const {
    for (const auto& f : figures_)
        if (f.name == name) return &f;
    return nullptr;
}

// Position is the type number, so inserting or removing an entry renumbers those after it.
std::vector<CatalogEntry> skeletonCatalog() {
    const std::vector<std::string> kunoichiSkins = {"costume00", "costume01", "costume02", "costume03", "costume04"};
    // Regular kinds and the two smaller bosses have an upgraded variant (second skin).
    const std::vector<std::string> twoSkins = {"normal", "upgraded"};
    const std::vector<std::string> oneSkin = {"normal"};
    return {
        {"placeholder", "effects", {}},          // 0: never created
        {"kunoichi", "kunoichi", kunoichiSkins}, // 1
        {"zombie-pirate01", "zombie-pirate01", twoSkins},
        {"zombie-pirate02", "zombie-pirate02", twoSkins},
        {"goblin", "goblin", twoSkins},
        {"skeleton-archer", "skeleton-archer", twoSkins},
        {"sahagin", "sahagin", twoSkins},
        {"lamia", "lamia", twoSkins},
        {"elemental", "elemental", twoSkins},
        {"hog", "hog", twoSkins},
        {"ice-lizard", "ice-lizard", twoSkins}, // 10
        {"orge", "orge", twoSkins},
        {"harpy", "harpy", oneSkin},
        {"fenrir", "fenrir", oneSkin},
        {"effect-blood", "effects", {}},
        {"effect-block", "effects", {}},
        {"effect-blow", "effects", {}},
        {"effect-counter", "effects", {}},
        {"effect-lightning", "effect-lightning", {}},
        {"effect-special", "effect-special", {}},
        {"effect-critical", "effects", {}}, // 20
        {"effect-player", "effects", {}},
        {"effect-shop", "effect-shop", {}},
        {"collectible-item", "collectible-item", {}},
        {"banner-defeated", "banners", {}},
        {"level-map", "level-map", {}},
        {"stage-title", "banners", {}},
        {"banner-victory", "banners", {}},
        {"banner-warning", "banners", {}},
        {"praise-text", "banners", {}},
        {"zone-marker", "zone-marker", {}}, // 30
        {"flying-ship", "flying-ship", {}},
    };
}

// Writes the parameter list first and the atlas list second. If the second fails, the first is
// already on disk.
bool writeCatalog(const std::string& dir, std::string* error) {
    eng::ValueVector params, atlases;
    std::vector<std::string> atlasNames;
    for (const CatalogEntry& e : skeletonCatalog()) {
        eng::ValueMap m;
        m["name"] = e.name;
        // Written only where the two names differ: "goblin" gets no atlasName, while
        // "effect-blood" gets "effects".
        if (e.atlas != e.name) m["atlasName"] = e.atlas;
        if (!e.skins.empty()) {
            eng::ValueVector skins;
            for (const auto& s : e.skins) skins.emplace_back(s);
            m["skins"] = skins;
        }
        params.emplace_back(m);
        // Keeps atlases unique in order of first use. "effects" comes first because the
        // placeholder names it, and the later effect entries add nothing.
        if (std::find(atlasNames.begin(), atlasNames.end(), e.atlas) == atlasNames.end()) atlasNames.push_back(e.atlas);
    }
    for (const auto& name : atlasNames) {
        eng::ValueMap m;
        m["name"] = name;
        m["scale"] = 0.56;
        atlases.emplace_back(m);
    }
    for (const auto& [file, value] : {std::pair{std::string("skel-param.plist"), eng::Value(params)},
                                      {std::string("skel-atlas.plist"), eng::Value(atlases)}}) {
        std::ofstream out(dir + "/" + file, std::ios::binary);
        out << eng::toXmlPlist(value);
        // Catches a failed open as well, since output to an unopened stream leaves it in an error
        // state. The directory has to exist already, because ofstream does not create it. A null
        // error pointer just drops the message.
        if (!out) {
            if (error) *error = dir + "/" + file + ": cannot write";
            return false;
        }
    }
    return true;
}

} // namespace animgen
