#include "fighters/message_dispatcher.h"

MessageDispatcher& MessageDispatcher::getInstance() {
    static MessageDispatcher instance;
    return instance;
}

bool MessageDispatcher::discharge(MessageReceiver* receiver, MessageType type, void* extraInfo) const {
    if (!receiver) return false;
    const Message msg{type, extraInfo};
    return receiver->handleMessage(msg);
}
