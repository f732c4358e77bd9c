// Everything animgen generates: the atlases (part books) and the skeletons drawn
// from them, plus the catalog of every skeleton type the game asks for.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "animgen/rig.h"

namespace animgen {

struct Figure {
    std::string name;               // skeleton file <name>.skel
    std::string set;                // "menu" or "game": the folder under anims/
    std::vector<std::string> skins; // catalog order; the first is put on every new node
    std::unique_ptr<Rig> rig;
    std::map<std::string, int> blows; // attack animations: separate attack-box appearances written
    std::vector<std::string> notes;   // design notes for the content table, one paragraph each
};

class Content {
public:
    PartBook& book(const std::string& atlasName, const std::string& set);
    Figure& figure(const std::string& name, PartBook& book);
    std::deque<std::unique_ptr<PartBook>>& books() { return books_; }
    std::deque<Figure>& figures() { return figures_; }
    const std::deque<Figure>& figures() const { return figures_; }
    const Figure* findFigure(const std::string& name) const;

private:
    std::deque<std::unique_ptr<PartBook>> books_;
    std::deque<Figure> figures_;
};

// Figure sources, one file each.
void addKunoichi(Content& c);
void addEffects(Content& c);
void addElemental(Content& c);
void addHog(Content& c);
void addIceLizard(Content& c);
void addOrge(Content& c);
void addSpecialEffect(Content& c);
void addZombiePirates(Content& c);
void addGoblin(Content& c);
void addSkeletonArcher(Content& c);
void addFightEffects(Content& c);
void addBanners(Content& c);
void addSahagin(Content& c);
void addLamia(Content& c);
void addFenrir(Content& c);
void addHarpy(Content& c);

// One element of the skeleton catalog (index = skeleton type).
struct CatalogEntry {
    std::string name, atlas;
    std::vector<std::string> skins;
};
std::vector<CatalogEntry> skeletonCatalog();
// Writes skel-param.plist and skel-atlas.plist into dir. False with *error on failure.
bool writeCatalog(const std::string& dir, std::string* error);

// Loads every generated skeleton back through the runtime and writes the content table.
bool writeContentDoc(const Content& c, const std::string& animsDir, const std::string& docPath, std::string* error);
// Poses figures at a few moments and paints them, with their boxes, into one PNG at
// authoring size and a second one ("<name>-game.png") at the game's scale.
// focus: "figure:animation[:skin]" items to show at four moments each instead of the overview.
bool writeContactSheet(const Content& c, const std::string& animsDir, const std::string& pngPath,
                       const std::vector<std::string>& focus, std::string* error);

} // namespace animgen
