#include "data/zone.h"

#include "engine/core/random.h"

bool Zone::setCurrentLevel(unsigned index) {
    if (index >= levels_.size()) return false;
    currentLevel_ = static_cast<int>(index);
    levels_[index].resetWaves();
    return true;
}

Level* Zone::getCurrentLevel() {
    if (currentLevel_ < 0 || currentLevel_ >= static_cast<int>(levels_.size())) return nullptr;
    return &levels_[static_cast<std::size_t>(currentLevel_)];
}

std::string Zone::getSound() const {
    if (sounds_.empty()) return "";
    const int last = static_cast<int>(sounds_.size()) - 1;
    return sounds_[static_cast<std::size_t>(eng::Random::getInstance().range(0, last))];
}
