// TouchLayout: where the player has put the fight's touch controls and how big they
// are: per control a centre and a scale of its touch box, plus one opacity for the
// whole set. Saved in the persistent store under "KEY_TOUCH_LAYOUT" as one text, so a
// change is committed whole or not at all, and read at launch.
//
// Coordinates are design points of the 1280 x 720 canvas, y up. The canvas width is
// always the visible width (narrow screens fit it, wide ones show it whole between
// bars); only the visible height changes with the screen, from kMinVisibleHeight to
// kMaxVisibleHeight. So each control keeps its distance to one edge, the bottom or the
// top, the one it was dropped nearer to, and every rule below must hold at every height
// in that range: at least kMinSide, at most kMaxSide, wholly on the visible area, and
// over no other control. An edit that breaks one is refused, says why and changes
// nothing. Main thread only.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/scene/geometry.h"

enum class TouchControl : int { Left, Right, Jump, Attack, Skill1, Skill2, Skill3, Skill4, Special, Pause };
constexpr int kTouchControlCount = 10;

// "left", "right", "jump", "attack", "skill1" .. "skill4", "special", "pause".
std::string_view getTouchControlName(TouchControl control);

// The control whose place a control takes, mirrored, in a left-handed layout: the other
// walking button for walking, itself for the rest.
TouchControl getMirrorPartner(TouchControl control);

enum class TouchEdge : int { Bottom, Top }; // the edge a control keeps its distance to

struct TouchPlace {
    eng::Vec2 centre;     // on the 1280 x 720 canvas, y up; whole points
    float scale = 1.f;    // of the control's base size; hundredths
    TouchEdge edge = TouchEdge::Bottom;
};

class TouchLayout {
public:
    static constexpr const char* kKeyTouchLayout = "KEY_TOUCH_LAYOUT";

    static constexpr float kCanvasWidth = 1280.f;  // points: the visible width on every screen
    static constexpr float kCanvasHeight = 720.f;
    // The visible heights the screens the game fits give: 1280 / 1.8 on the narrowest
    // screen still fitted by width below show-all (ratio 1.8), 960 on 4:3; every wider
    // screen up to 2.22:1 (and beyond) shows 720.
    static constexpr float kMinVisibleHeight = 1280.f / 1.8f;
    static constexpr float kMaxVisibleHeight = 960.f;
    // A fingertip: 96 points is 7.8 mm on the smallest phone the game plays on, a 4.7"
    // 16:9 screen (58.5 mm tall for 720 points: 12.3 points per mm), just above the
    // 7.6 mm (48 dp) that touch guidelines set as the least a finger hits reliably. It is
    // the shorter side of a touch box; the shipped pause button is 100.
    static constexpr float kMinSide = 96.f;
    // The longer side at most: 40 percent of the smallest screen's height, so no single
    // control takes over a thumb's whole reach.
    static constexpr float kMaxSide = 288.f;
    static constexpr float kMinOpacity = 0.25f; // the controls never fade out of sight
    static constexpr float kMaxOpacity = 1.f;

    // The shipped layout: walking bottom left, attack, jump and the skills bottom right,
    // the avatar (special) top left, pause top right; opaque, right-handed.
    static TouchLayout getDefault();
    // A control's touch box at scale 1, points.
    static eng::Size getBaseSize(TouchControl control);

    const TouchPlace& getPlace(TouchControl control) const { return places_[static_cast<std::size_t>(control)]; }
    float getOpacity() const { return opacity_; } // 0.25..1
    bool isLeftHanded() const { return leftHanded_; } // mirrored from the shipped side

    // The control's touch box on a screen showing visibleHeight points (y up from the
    // visible area's bottom edge).
    eng::Rect getBox(TouchControl control, float visibleHeight) const;
    // The canvas place of a centre seen at point on a screen visibleHeight high: it keeps
    // its distance to the nearer of the two edges.
    static TouchPlace placeSeenAt(eng::Vec2 point, float visibleHeight, float scale);

    // Edits. Each returns "" when made, else why it was refused (nothing changed).
    std::string setPlace(TouchControl control, const TouchPlace& place);
    std::string move(TouchControl control, eng::Vec2 point, float visibleHeight);
    std::string resize(TouchControl control, float scale);
    std::string setOpacity(float opacity);
    // Every control mirrored across the canvas's middle, the two walking buttons also
    // trading places (walking left stays on the left of walking right): each control
    // takes the mirror image of its getMirrorPartner's place. Done twice, as it was.
    void mirror();
    void reset() { *this = getDefault(); }

    // Why this layout breaks a rule, "" when it keeps them all.
    std::string check() const;

    // The saved text form: "opacity=100;left-handed=0;left=90,105,100,bottom;..." (centre
    // x and y, scale in percent, edge), and its reading: nothing, with why, for a text
    // that is damaged or breaks a rule.
    std::string toText() const;
    static std::optional<TouchLayout> fromText(std::string_view text, std::string* why = nullptr);

    // The saved layout, the default when none is saved; a damaged or out-of-range one
    // gives the default, with a line on stderr naming the key.
    static TouchLayout loadSaved();
    // Commits this layout to the store; false when it could not (it still applies).
    bool save() const;
    // The layout the fight and the editor read: loadSaved() at launch (applySaved),
    // the editor's choice after.
    static const TouchLayout& getActive();
    static void setActive(const TouchLayout& layout);
    static void applySaved();

    bool operator==(const TouchLayout& o) const;

private:
    std::array<TouchPlace, kTouchControlCount> places_{};
    float opacity_ = 1.f;
    bool leftHanded_ = false;
};
