#include "engine/scene/null_backend.h"

#include "engine/scene/director.h"

namespace eng {

void NullBackend::pollEvents(Director& director) {
    // Taken out first: a handler may push new events for the next poll.
    std::deque<InputEvent> batch;
    batch.swap(events_);
    for (const InputEvent& e : batch) director.queueEvent(e);
}

void NullBackend::renderFrame(Node&, const ViewFit&) {
    ++renderCount_;
    time_ += secondsPerRender_;
}

} // namespace eng
