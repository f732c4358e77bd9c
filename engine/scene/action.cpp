#include "engine/scene/action.h"

#include <algorithm>

#include "engine/scene/node.h"

namespace eng {

void Action::startWithTarget(Node* target) { target_ = target; }
void Action::stop() { target_ = nullptr; }

void ActionInterval::initDuration(float seconds) { duration_ = std::max(0.f, seconds); }

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0.f;
    done_ = false;
}

float ActionInterval::step(float dt) {
    if (done_) return dt;
    elapsed_ += std::max(0.f, dt);
    if (elapsed_ + kTimeEpsilon >= duration_) {
        done_ = true;
        update(1.f);
        return std::max(0.f, elapsed_ - duration_);
    }
    update(elapsed_ / duration_);
    return 0.f;
}

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
}

float ActionInstant::step(float dt) {
    if (!done_) {
        done_ = true;
        execute();
    }
    return std::max(0.f, dt);
}

// --- ActionManager ---

Action* ActionManager::addAction(const RefPtr<Action>& action, Node* target) {
    if (!action || !target || action->getTarget()) return nullptr;
    auto e = std::make_unique<Entry>();
    e->target = target;
    e->action = action;
    byNode_[target].push_back(e.get());
    (updating_ ? added_ : entries_).push_back(std::move(e));
    action->startWithTarget(target);
    return action.get();
}

void ActionManager::kill(Entry* e, bool notify) {
    if (e->dead) return;
    e->dead = true;
    const auto it = byNode_.find(e->target);
    if (it != byNode_.end()) {
        std::erase(it->second, e);
        if (it->second.empty()) byNode_.erase(it);
    }
    // Held: stop() may release the last outside reference.
    RefPtr<Action> action = e->action;
    if (notify) {
        action->stop();
    } else {
        action->target_ = nullptr;
    }
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    const auto it = byNode_.find(action->getTarget());
    if (it == byNode_.end()) return;
    for (Entry* e : it->second) {
        if (e->action.get() == action) {
            kill(e, true);
            return;
        }
    }
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    const auto it = byNode_.find(target);
    if (it == byNode_.end()) return;
    const std::vector<Entry*> list = it->second; // kill() edits the map
    for (Entry* e : list) kill(e, true);
}

void ActionManager::forgetTarget(const Node* target) {
    const auto it = byNode_.find(target);
    if (it == byNode_.end()) return;
    const std::vector<Entry*> list = it->second;
    for (Entry* e : list) kill(e, false);
}

void ActionManager::removeActionByTag(int tag, const Node* target) {
    const auto it = byNode_.find(target);
    if (it == byNode_.end()) return;
    for (Entry* e : it->second) {
        if (e->action->getTag() == tag) {
            kill(e, true);
            return;
        }
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    const auto it = byNode_.find(target);
    if (it == byNode_.end()) return nullptr;
    for (Entry* e : it->second) {
        if (e->action->getTag() == tag) return e->action.get();
    }
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActions(const Node* target) const {
    const auto it = byNode_.find(target);
    return it == byNode_.end() ? 0 : it->second.size();
}

void ActionManager::removeAll() {
    // Stopped without notification: used on reset, when targets may be going away.
    for (auto* list : {&entries_, &added_}) {
        for (auto& e : *list) kill(e.get(), false);
    }
    byNode_.clear();
    if (!updating_) {
        std::vector<std::unique_ptr<Entry>> a, b;
        a.swap(entries_);
        b.swap(added_);
    }
}

void ActionManager::update(float dt) {
    updating_ = true;
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Entry* e = entries_[i].get();
        if (e->dead || !e->target->isActive()) continue;
        RefPtr<Node> keepNode(e->target);
        RefPtr<Action> keepAction(e->action);
        e->action->step(dt);
        if (!e->dead && e->action->isDone()) kill(e, true);
    }
    updating_ = false;

    std::vector<std::unique_ptr<Entry>> doomed;
    for (auto& e : entries_) {
        if (e->dead) doomed.push_back(std::move(e));
    }
    std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return !e; });
    for (auto& e : added_) {
        if (e->dead) {
            doomed.push_back(std::move(e));
        } else {
            entries_.push_back(std::move(e));
        }
    }
    added_.clear();
    doomed.clear();
}

} // namespace eng
