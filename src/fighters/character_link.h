// CharacterLink: a non-owning link to a Character that reads null once the character
// has been destroyed. Fighters that remember one another (the player's attackers, an
// enemy's target) hold these instead of bare pointers, so a fighter removed from the
// fight never leaves a dangling pointer behind.
#pragma once

#include <memory>

class Character;

class CharacterLink {
public:
    CharacterLink() = default;

    // The character, or nullptr when none was linked or it has been destroyed.
    Character* get() const { return alive_.expired() ? nullptr : character_; }
    bool isGone() const { return alive_.expired(); }
    // Compares the linked object, whether or not it still lives.
    bool refersTo(const Character* c) const { return c && c == character_; }

private:
    friend class Character;
    CharacterLink(Character* character, std::weak_ptr<const void> alive)
        : character_(character), alive_(std::move(alive)) {}

    Character* character_ = nullptr;
    std::weak_ptr<const void> alive_;
};
