// BaseButton: the game's button: the engine's button with a click sound of its own,
// played (through SoundUtils) on every release, real or simulated.
#pragma once

#include <string>

#include "engine/ui/button.h"

class BaseButton : public eng::Button {
public:
    static constexpr int kSoundPriority = 1; // interface sounds

    // type says whether the three names are sprite-frame names or picture files; an
    // empty name means no picture for that state. Null if the engine fails.
    static eng::RefPtr<BaseButton> create(const std::string& normal, const std::string& pressed,
                                          const std::string& disabled, eng::TextureResType type);

    // Caption text, colour, font file and size in points.
    void setText(const std::string& text, eng::Color3B color, const std::string& fontName, float fontSize);
    // An opaque outline of that colour, width points wide, around the caption.
    void setTextOutlineColor(eng::Color3B color, int width);

    // Effect name played on release, with its extension ("u1.mp3"); empty for none.
    void setSoundPath(std::string path) { soundPath_ = std::move(path); }
    const std::string& getSoundPath() const { return soundPath_; }

    // Nothing while hidden or disabled; else plays the click sound, then the engine's
    // release (touch-ended handler, then click handler).
    void releaseUpEvent() override;

    // A new BaseButton with the same pictures, caption, sound, zoom and placement (no
    // handlers, no children other than the caption).
    eng::RefPtr<BaseButton> clone() const;

protected:
    BaseButton() = default;
    template <class T, class... Args>
    friend eng::RefPtr<T> eng::create(Args&&... args);

private:
    std::string soundPath_;
    std::string normal_, pressed_, disabled_;
    eng::TextureResType type_ = eng::TextureResType::Local;
    eng::Color3B outlineColor_;
    int outlineWidth_ = 0;
};
