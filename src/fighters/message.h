// Message: what one fighter (or the fight screen's controls) tells another.
#pragma once

// The numbers are fixed: skill messages are computed as 6 + skill number.
enum class MessageType : int {
    MoveLeft = 0,
    MoveRight = 1,
    StopMoving = 2,
    AttackPress = 3,
    Unused4 = 4, // nothing sends it in play; no state handles it
    SpecialAttack = 5,
    JumpPress = 6,
    Skill01 = 7,
    Skill02 = 8,
    Skill03 = 9,
    Skill04 = 10,
    TargetHit = 11,
};

// Passed by constant reference and never stored.
struct Message {
    MessageType type;
    void* extraInfo = nullptr; // for TargetHit the attacking Character; null otherwise
};

// Anything that takes messages: every Character.
class MessageReceiver {
public:
    virtual ~MessageReceiver() = default;
    // Returns true when the message was handled.
    virtual bool handleMessage(const Message& msg) = 0;
};
