// SdlPads: the game controllers of the window backend, through SDL's game controller
// API. Pads are opened as they are plugged in (also those present at start) and closed
// as they go; their buttons, d-pad, left stick and triggers become pad key codes
// (KeyCode::Pad...). A code is pressed when the first pad holds it and released when
// the last one lets go, so two pads never leave a key stuck. A pad unplugged while it
// holds something releases it. Main thread only; private to the platform backends.
#pragma once

#include <map>
#include <memory>

namespace eng {

class Director;

class SdlPads {
public:
    SdlPads();
    ~SdlPads(); // closes every open pad and the controller subsystem
    SdlPads(const SdlPads&) = delete;
    SdlPads& operator=(const SdlPads&) = delete;

    // True when the controller subsystem started (else no pad is ever seen).
    bool isAvailable() const { return started_; }
    // Handles a controller event (an SDL_Event*); false for any other event.
    bool handleEvent(Director& director, const void* sdlEvent);
    // Focus went elsewhere: the director cancels what was held, so every pad starts
    // again from nothing held (a later release is not passed on).
    void forgetHeld();
    std::size_t getOpenCount() const { return pads_.size(); }
    // True when an open pad has rumble motors.
    bool hasRumble() const;
    // Rumbles every open pad that can for milliseconds, both motors at full strength
    // (a new pulse replaces one still running).
    void rumble(int milliseconds);

private:
    struct Pad;
    void open(int deviceIndex);
    void close(int instanceId, Director& director);
    void press(Pad& pad, int code, Director& director);
    void release(Pad& pad, int code, Director& director);
    // An axis reading as up to two direction codes (negative, positive side).
    void moveAxis(Pad& pad, int axis, int value, Director& director);

    std::map<int, std::unique_ptr<Pad>> pads_; // by joystick instance id
    std::map<int, int> holders_;               // code -> how many pads hold it
    bool started_ = false;
};

} // namespace eng
