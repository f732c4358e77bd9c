#include "engine/scene/scheduler.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/main_thread_queue.h"
#include "engine/scene/action.h"
#include "engine/scene/node.h"

namespace eng {

namespace {
// Slack for float sums of frame times: 30 frames of 1/60 s must reach 0.5 s.
constexpr float kTimeEpsilon = 1e-5f;
} // namespace

struct Scheduler::Entry {
    Node* target = nullptr;
    std::string key;
    Callback fn;
    float interval = 0.f; // 0: every frame
    int remaining = kRepeatForever;
    float delay = 0.f;    // before the first fire; cleared once it has passed
    float elapsed = 0.f;
    bool dead = false;
};

Scheduler::Scheduler() : actions_(std::make_unique<ActionManager>()) {}
Scheduler::~Scheduler() = default;

void Scheduler::schedule(Node* target, std::string key, Callback fn, float interval, int times, float delay) {
    if (!fn || times == 0) return;
    if (Entry* old = find(target, key)) cancel(old);
    auto e = std::make_unique<Entry>();
    e->target = target;
    e->key = std::move(key);
    e->fn = std::move(fn);
    // A timer shorter than the time slack would fire forever in one frame; clamp
    // it rather than reject it so a caller's "as often as possible" still works.
    e->interval = interval > 0.f ? std::max(kMinInterval, interval) : 0.f;
    e->remaining = times < 0 ? kRepeatForever : times;
    e->delay = std::max(0.f, delay);
    byNode_[target].push_back(e.get());
    // Entries added while a list is being walked wait in added_ so the walk
    // never sees a reallocated vector.
    if (updating_) {
        added_.push_back(std::move(e));
    } else if (e->interval > 0.f) {
        timers_.push_back(std::move(e));
    } else {
        perFrame_.push_back(std::move(e));
    }
}

void Scheduler::scheduleOnce(Node* target, std::string key, float delay, Callback fn) {
    schedule(target, std::move(key), std::move(fn), std::max(0.f, delay), 1, 0.f);
}

Scheduler::Entry* Scheduler::find(const Node* target, std::string_view key) const {
    const auto it = byNode_.find(target);
    if (it == byNode_.end()) return nullptr;
    for (Entry* e : it->second) {
        if (e->key == key) return e;
    }
    return nullptr;
}

void Scheduler::cancel(Entry* e) {
    // The entry itself stays until compaction: its callback may be running now.
    e->dead = true;
    const auto it = byNode_.find(e->target);
    if (it == byNode_.end()) return;
    std::erase(it->second, e);
    if (it->second.empty()) byNode_.erase(it);
}

void Scheduler::unschedule(const Node* target, std::string_view key) {
    if (Entry* e = find(target, key)) cancel(e);
}

void Scheduler::unscheduleAll(const Node* target) {
    const auto it = byNode_.find(target);
    if (it == byNode_.end()) return;
    for (Entry* e : it->second) e->dead = true;
    byNode_.erase(it);
}

bool Scheduler::isScheduled(const Node* target, std::string_view key) const {
    return find(target, key) != nullptr;
}

void Scheduler::unscheduleEverything() {
    byNode_.clear();
    for (auto* list : {&timers_, &perFrame_, &added_}) {
        for (auto& e : *list) e->dead = true;
    }
    if (!updating_) {
        // Move out first: destroying callbacks can release nodes, which call back in.
        EntryList a, b, c;
        a.swap(timers_);
        b.swap(perFrame_);
        c.swap(added_);
    }
    actions_->removeAll();
}

void Scheduler::setTimeScale(float scale) { timeScale_ = std::max(0.f, scale); }

void Scheduler::runList(EntryList& list, float dt) {
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        Entry* e = list[i].get();
        if (e->dead || (e->target && !e->target->isActive())) continue;
        // Held for the call: the callback may remove its own node.
        RefPtr<Node> keep(e->target);
        if (e->interval <= 0.f) {
            if (e->delay > 0.f) {
                e->elapsed += dt;
                if (e->elapsed + kTimeEpsilon < e->delay) continue;
                e->delay = 0.f;
            }
            e->fn(dt);
            if (!e->dead && e->remaining > 0 && --e->remaining == 0) cancel(e);
            continue;
        }
        e->elapsed += dt;
        for (int fires = 0;; ++fires) {
            const float wait = e->delay > 0.f ? e->delay : e->interval;
            if (e->elapsed + kTimeEpsilon < wait) break;
            if (fires == kMaxFiresPerUpdate) {
                // A huge frame (or float sums that no longer shrink) would keep one
                // timer busy without end; drop the backlog and keep the phase.
                e->elapsed = std::fmod(e->elapsed, wait);
                break;
            }
            e->elapsed = std::max(0.f, e->elapsed - wait);
            e->delay = 0.f;
            e->fn(wait);
            if (e->dead) break;
            if (e->remaining > 0 && --e->remaining == 0) {
                cancel(e);
                break;
            }
            // The node may have been frozen by its own callback.
            if (e->target && !e->target->isActive()) break;
        }
    }
}

void Scheduler::update(float dt) {
    assert(!updating_ && "Scheduler::update is not re-entrant");
    if (updating_) return;
    const float scaled = std::max(0.f, dt) * timeScale_;
    updating_ = true;
    runList(timers_, scaled);
    runList(perFrame_, scaled);
    actions_->update(scaled);
    updating_ = false;

    // Dead entries are destroyed outside the walk; their callbacks may release
    // nodes whose destructors call back into the scheduler.
    EntryList doomed;
    for (auto* list : {&timers_, &perFrame_}) {
        for (auto& e : *list) {
            if (e->dead) doomed.push_back(std::move(e));
        }
        std::erase_if(*list, [](const std::unique_ptr<Entry>& e) { return !e; });
    }
    EntryList added;
    added.swap(added_);
    for (auto& e : added) {
        if (e->dead) {
            doomed.push_back(std::move(e));
        } else if (e->interval > 0.f) {
            timers_.push_back(std::move(e));
        } else {
            perFrame_.push_back(std::move(e));
        }
    }
    doomed.clear();
}

void Scheduler::performFunctionInMainThread(std::function<void()> fn) {
    MainThreadQueue::getInstance().post(std::move(fn));
}

} // namespace eng
