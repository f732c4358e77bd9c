// MessageDispatcher: delivers a message at once, on the caller's stack. No queue.
#pragma once

#include "fighters/message.h"

class MessageDispatcher {
public:
    static MessageDispatcher& getInstance();

    // Builds the message and hands it to receiver->handleMessage; returns its answer,
    // false for a null receiver.
    bool discharge(MessageReceiver* receiver, MessageType type, void* extraInfo = nullptr) const;

private:
    MessageDispatcher() = default;
};
