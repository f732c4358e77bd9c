#include "engine/scene/input.h"

#include "engine/scene/node.h"

namespace eng {

RefPtr<TouchListener> TouchListener::create() { return RefPtr<TouchListener>(new TouchListener()); }
RefPtr<KeyboardListener> KeyboardListener::create() { return RefPtr<KeyboardListener>(new KeyboardListener()); }

namespace {

// Front-most first: the reverse of Node::visit's order.
template <class L>
void collectFrontToBack(Node& node, std::vector<RefPtr<L>>& out) {
    if (!node.isVisible()) return;
    const auto& children = node.getChildren();
    std::size_t i = children.size();
    for (; i > 0 && children[i - 1]->getLocalZOrder() >= 0; --i) collectFrontToBack(*children[i - 1], out);
    for (const auto& listener : node.getEventListeners()) {
        if (auto* typed = dynamic_cast<L*>(listener.get())) out.emplace_back(typed);
    }
    for (; i > 0; --i) collectFrontToBack(*children[i - 1], out);
}

// Checked at call time, not at collection: earlier callbacks may have frozen,
// hidden or removed this listener's node.
bool isLive(const EventListener& l) {
    const Node* owner = l.getOwner();
    return l.isEnabled() && owner && owner->isActive() && owner->isVisibleInTree();
}

} // namespace

void EventDispatcher::dispatchTouch(Node& root, TouchPhase phase, int id, Vec2 location) {
    if (phase == TouchPhase::Began) {
        std::vector<RefPtr<TouchListener>> listeners;
        collectFrontToBack(root, listeners);
        Claim claim;
        claim.touch = Touch{id, location, location, location};
        for (const auto& l : listeners) {
            if (!isLive(*l) || !l->onTouchBegan) continue;
            RefPtr<Node> keep(l->getOwner());
            if (!l->onTouchBegan(claim.touch)) continue;
            claim.claimers.push_back(l);
            if (l->swallowTouches) break;
        }
        if (!claim.claimers.empty()) {
            touches_[id] = std::move(claim);
        } else {
            touches_.erase(id);
        }
        return;
    }

    const auto it = touches_.find(id);
    if (it == touches_.end()) return;
    it->second.touch.previousLocation = it->second.touch.location;
    it->second.touch.location = location;
    // Copies: handlers may start, end or cancel touches themselves.
    const Touch touch = it->second.touch;
    const std::vector<RefPtr<TouchListener>> claimers = it->second.claimers;
    if (phase != TouchPhase::Moved) touches_.erase(it);
    for (const auto& l : claimers) {
        if (!isLive(*l)) continue;
        RefPtr<Node> keep(l->getOwner());
        const auto& handler = phase == TouchPhase::Moved   ? l->onTouchMoved
                              : phase == TouchPhase::Ended ? l->onTouchEnded
                                                           : l->onTouchCancelled;
        if (handler) handler(touch);
    }
}

void EventDispatcher::dispatchKey(Node& root, bool pressed, int keyCode) {
    if (pressed) {
        cancelledKeys_.erase(keyCode);
    } else {
        heldKeys_.erase(keyCode);
        // The hold was given up; acting on its release now would be a press nobody made.
        if (cancelledKeys_.erase(keyCode)) return;
    }
    std::vector<RefPtr<KeyboardListener>> listeners;
    collectFrontToBack(root, listeners);
    std::vector<RefPtr<KeyboardListener>> heard;
    KeyEvent event(keyCode);
    for (const auto& l : listeners) {
        if (!isLive(*l)) continue;
        heard.push_back(l);
        const auto& handler = pressed ? l->onKeyPressed : l->onKeyReleased;
        if (!handler) continue;
        RefPtr<Node> keep(l->getOwner());
        handler(keyCode, event);
        if (event.isStopped()) break;
    }
    if (pressed) heldKeys_[keyCode] = std::move(heard);
}

void EventDispatcher::cancelAllTouches() {
    std::unordered_map<int, Claim> old;
    old.swap(touches_);
    for (auto& [id, claim] : old) {
        for (const auto& l : claim.claimers) {
            if (!isLive(*l) || !l->onTouchCancelled) continue;
            RefPtr<Node> keep(l->getOwner());
            l->onTouchCancelled(claim.touch);
        }
    }
}

void EventDispatcher::cancelAllKeys() {
    std::unordered_map<int, std::vector<RefPtr<KeyboardListener>>> old;
    old.swap(heldKeys_);
    for (auto& [code, listeners] : old) {
        cancelledKeys_.insert(code);
        KeyEvent event(code);
        for (const auto& l : listeners) {
            if (!isLive(*l) || !l->onKeyCancelled) continue;
            RefPtr<Node> keep(l->getOwner());
            l->onKeyCancelled(code, event);
        }
    }
}

void EventDispatcher::reset() {
    std::unordered_map<int, Claim> old;
    old.swap(touches_);
    std::unordered_map<int, std::vector<RefPtr<KeyboardListener>>> oldKeys;
    oldKeys.swap(heldKeys_);
    cancelledKeys_.clear();
}

InputEvent InputEvent::touch(TouchPhase phase, int id, Vec2 location) {
    InputEvent e;
    e.type = Type::Touch;
    e.touchPhase = phase;
    e.touchId = id;
    e.location = location;
    return e;
}

InputEvent InputEvent::key(bool pressed, int keyCode) {
    InputEvent e;
    e.type = Type::Key;
    e.keyPressed = pressed;
    e.keyCode = keyCode;
    return e;
}

InputEvent InputEvent::focusLost() {
    InputEvent e;
    e.type = Type::FocusLost;
    return e;
}

InputEvent InputEvent::focusGained() {
    InputEvent e;
    e.type = Type::FocusGained;
    return e;
}

InputEvent InputEvent::resized(Size framePixels) {
    InputEvent e;
    e.type = Type::Resized;
    e.frameSize = framePixels;
    return e;
}

} // namespace eng
