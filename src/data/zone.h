// Zone: one map of levels, with its music. Its name is its folder under
// "configs/zones/", the name of its background sheet and of its level map's layout.
#pragma once

#include <string>
#include <vector>

#include "data/level.h"
#include "engine/scene/ref.h"

namespace eng {
class ParallaxNode;
class SkeletonNode;
}

class Zone {
public:
    explicit Zone(std::string name) : name_(std::move(name)) {}

    const std::string& getName() const { return name_; }
    std::vector<Level>& getLevels() { return levels_; }
    const std::vector<Level>& getLevels() const { return levels_; }
    const std::vector<std::string>& getSounds() const { return sounds_; }
    void addLevel(Level level) { levels_.push_back(std::move(level)); }
    void addSound(std::string fileName) { sounds_.push_back(std::move(fileName)); }

    // Makes level `index` current and rewinds its waves; false (nothing changes) when
    // the index is not a level of this zone.
    bool setCurrentLevel(unsigned index);
    bool setNextLevel() { return setCurrentLevel(static_cast<unsigned>(currentLevel_ + 1)); }
    int getCurrentLevelIndex() const { return currentLevel_; }
    // The current level; nullptr only for a zone without levels.
    Level* getCurrentLevel();

    // One of the music files, uniformly at random from the shared generator ("" if none).
    std::string getSound() const;

    // The fight's scenery from the zone's sheet "<name>.plist": the sky, far and near
    // layers ("layer00" to "layer02") behind the fighters, and the foreground
    // ("layer03", twice across the world) in front of them. The sheet's frames are
    // removed again afterwards; the sprites keep their texture.
    eng::RefPtr<eng::ParallaxNode> getBackground() const;
    eng::RefPtr<eng::ParallaxNode> getForeground() const;

    // The boss of level `index` as a figure for the level map: its skeleton facing left,
    // scale 0.7, idling. None when the index is not a level or the level has no boss.
    eng::RefPtr<eng::SkeletonNode> getBossNodeForLevel(unsigned index) const;

    static constexpr float kLayerScale = 2.03125f; // a 1024-point layer spans the 2080-point world
    static constexpr float kBossFigureScale = 0.7f;

private:
    std::string name_;
    std::vector<Level> levels_;
    std::vector<std::string> sounds_;
    int currentLevel_ = 0;
};
