// Input routing: touches and keys, delivered to listeners that belong to nodes.
//
// Touches are in design points (Y up). Listeners are visited front-most node
// first: the reverse of draw order (later/higher-z siblings and deeper children
// before their parent and lower siblings). A listener hears nothing while its
// node is not active (not running, frozen by onExit, paused), while the node
// or any ancestor is invisible, or after the node was removed with cleanup or
// destroyed. The dispatcher holds the node alive during each callback.
#pragma once

#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/scene/geometry.h"
#include "engine/scene/ref.h"

namespace eng {

class Node;

// Key codes of the engine (not SDL's). Escape and the device back key share Back.
namespace KeyCode {
constexpr int None = 0;
constexpr int Back = 6;
constexpr int Escape = Back;
constexpr int Enter = 35;
constexpr int Space = 59;
constexpr int Left = 26;
constexpr int Right = 27;
constexpr int Up = 28;
constexpr int Down = 29;
constexpr int F3 = 49;
constexpr int F11 = 57;
constexpr int Digit0 = 76; // digits 0..9 are Digit0 + 0..9
constexpr int Digit9 = Digit0 + 9;
constexpr int A = 124; // letters A..Z are A + 0..25
constexpr int D = A + 3;
constexpr int E = A + 4;
constexpr int F = A + 5;
constexpr int I = A + 8;
constexpr int J = A + 9;
constexpr int K = A + 10;
constexpr int L = A + 11;
constexpr int O = A + 14;
constexpr int P = A + 15;
constexpr int Q = A + 16;
constexpr int R = A + 17;
constexpr int S = A + 18;
constexpr int U = A + 20;
constexpr int W = A + 22;
constexpr int Z = A + 25;

// Game controller input arrives as keys of its own: buttons by their place on the pad
// (South is A on an Xbox pad, cross on a PlayStation one), and the left stick and the
// triggers as presses once pushed past half way. Every connected pad sends the same
// codes; a code is held while any pad holds it.
constexpr int PadSouth = 1000;
constexpr int PadEast = 1001;
constexpr int PadWest = 1002;
constexpr int PadNorth = 1003;
constexpr int PadBack = 1004;
constexpr int PadStart = 1005;
constexpr int PadLeftShoulder = 1006;
constexpr int PadRightShoulder = 1007;
constexpr int PadLeftTrigger = 1008;
constexpr int PadRightTrigger = 1009;
constexpr int PadDpadUp = 1010;
constexpr int PadDpadDown = 1011;
constexpr int PadDpadLeft = 1012;
constexpr int PadDpadRight = 1013;
constexpr int PadStickLeft = 1014; // the left stick pushed left
constexpr int PadStickRight = 1015;
constexpr int PadStickUp = 1016;
constexpr int PadStickDown = 1017;
constexpr bool isPad(int code) { return code >= PadSouth && code <= PadStickDown; }
} // namespace KeyCode

enum class TouchPhase { Began, Moved, Ended, Cancelled };

struct Touch {
    int id = 0;
    Vec2 location;          // current, design points
    Vec2 previousLocation;  // at the previous event of this touch
    Vec2 startLocation;     // where it began
};

// Base of the listeners; enabled by default. A listener belongs to at most one node.
class EventListener : public Ref {
public:
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    Node* getOwner() const { return owner_; }

protected:
    EventListener() = default;

private:
    friend class Node;
    Node* owner_ = nullptr;
    bool enabled_ = true;
};

// One-by-one touch listener. onTouchBegan returns true to claim the touch: then
// that touch's moved/ended/cancelled reach this listener (and only the
// listeners that claimed it). With swallowTouches, a claimed began is not
// offered to the listeners behind.
class TouchListener : public EventListener {
public:
    static RefPtr<TouchListener> create();
    std::function<bool(const Touch&)> onTouchBegan;
    std::function<void(const Touch&)> onTouchMoved;
    std::function<void(const Touch&)> onTouchEnded;
    std::function<void(const Touch&)> onTouchCancelled;
    bool swallowTouches = false;
};

// Passed to key handlers; stopPropagation() keeps the key from listeners behind.
class KeyEvent {
public:
    explicit KeyEvent(int code) : code_(code) {}
    int getKeyCode() const { return code_; }
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }

private:
    int code_;
    bool stopped_ = false;
};

class KeyboardListener : public EventListener {
public:
    static RefPtr<KeyboardListener> create();
    std::function<void(int keyCode, KeyEvent&)> onKeyPressed;
    std::function<void(int keyCode, KeyEvent&)> onKeyReleased;
    // A key whose press this listener heard was given up without a release (focus
    // lost, background). Undo what the press started; take no action. Its release,
    // should one come later, is not delivered.
    std::function<void(int keyCode, KeyEvent&)> onKeyCancelled;
};

// Delivers input to the listeners in a tree (normally the running scene).
class EventDispatcher {
public:
    // A new touch id in Began; Moved/Ended/Cancelled for an id that was never
    // claimed (or whose claimers are gone) are dropped.
    void dispatchTouch(Node& root, TouchPhase phase, int id, Vec2 location);
    // A press is remembered with the listeners that heard it (front first, up to a
    // stop) until its release; the release goes to every live listener as usual.
    void dispatchKey(Node& root, bool pressed, int keyCode);
    // Cancels every claimed touch (sends onTouchCancelled to live claimers).
    void cancelAllTouches();
    // Cancels every held key: onKeyCancelled to the live listeners that heard its
    // press. Each key's next release is then dropped (its next press clears that).
    void cancelAllKeys();
    // Forgets all touches and keys without calling anyone (tests, director reset).
    void reset();
    std::size_t getClaimedTouchCount() const { return touches_.size(); }
    std::size_t getHeldKeyCount() const { return heldKeys_.size(); }

private:
    struct Claim {
        Touch touch;
        std::vector<RefPtr<TouchListener>> claimers;
    };
    std::unordered_map<int, Claim> touches_;
    std::unordered_map<int, std::vector<RefPtr<KeyboardListener>>> heldKeys_; // by key code
    std::unordered_set<int> cancelledKeys_; // their next release is not delivered
};

// Input events as the backend reports them to the director.
struct InputEvent {
    enum class Type { Touch, Key, Quit, FocusLost, FocusGained, Resized };
    Type type = Type::Quit;
    TouchPhase touchPhase = TouchPhase::Began; // Touch
    int touchId = 0;                           // Touch
    Vec2 location;                             // Touch: design points
    bool keyPressed = true;                    // Key: pressed or released
    int keyCode = KeyCode::None;               // Key
    Size frameSize;                            // Resized: pixels

    static InputEvent touch(TouchPhase phase, int id, Vec2 location);
    static InputEvent key(bool pressed, int keyCode);
    static InputEvent quit() { return {}; }
    static InputEvent focusLost();
    static InputEvent focusGained();
    static InputEvent resized(Size framePixels);
};

} // namespace eng
