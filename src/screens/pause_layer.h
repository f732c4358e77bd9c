// PauseLayer: the fight's pause popup (its "pause" button and the back key). While it
// is up the fight beneath is frozen and every sound effect is paused. It carries the
// music and effects switches, "help", "resume" (also the back key), and "map" and
// "restart", each behind the question kLeaveQuestion: "yes" stops every effect and
// goes to the level map through the loading screen, or to a new fight of the same
// level; "no" only closes the question.
// Layout "Pause": buttons "music-on", "music-off", "sound-on", "sound-off", "map",
// "restart", "help", "resume". Main thread only.
#pragma once

#include "app/base_layer.h"

class PauseLayer : public BaseLayer {
public:
    static constexpr const char* kLeaveQuestion = "Progress will not be saved. Are you sure?";
    static constexpr const char* kLeaveSound = "u14.mp3";

    // Pauses every sound effect.
    static eng::RefPtr<PauseLayer> create();

    std::string getSceneName() const override { return "Pause"; }
    bool isPopup() const override { return true; }
    // "resume".
    void onBackPressed() override;
    // Start resumes too: it is the pad's pause button in the fight.
    bool isBackKey(int keyCode) const override;

protected:
    PauseLayer() = default;
    bool init() override;
    template <class T, class... Args>
    friend eng::RefPtr<T> eng::create(Args&&... args);

private:
    void resume();
    // Asks kLeaveQuestion; yes: the effects stop, kLeaveSound plays, then leave() runs.
    static void askToLeave(void (*leave)());
};
