#include "engine/platform/headless_backend.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "engine/platform/frame_drawing.h"
#include "engine/render/renderer.h"
#include "engine/render/text_renderer.h"
#include "engine/render/texture_cache.h"
#include "engine/scene/director.h"

namespace eng {

std::unique_ptr<HeadlessBackend> HeadlessBackend::create(Size framePixels, std::string* error) {
    std::unique_ptr<HeadlessBackend> out(new HeadlessBackend());
    // The dummy video driver never looks for a display; an explicit SDL_VIDEODRIVER still
    // wins. Drawing does not need video at all, so a failure here only costs the quit event.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    out->videoStarted_ = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    SDL_ResetHint(SDL_HINT_VIDEODRIVER); // a window made later in this process picks its own driver
    out->renderer_ = Renderer::createHeadless(static_cast<int>(framePixels.width), static_cast<int>(framePixels.height));
    if (!out->renderer_) {
        if (error) {
            *error = "cannot make a " + std::to_string(static_cast<int>(framePixels.width)) + "x" +
                     std::to_string(static_cast<int>(framePixels.height)) + " offscreen frame";
        }
        return nullptr;
    }
    out->frameSize_ = {static_cast<float>(out->renderer_->getPixelWidth()),
                       static_cast<float>(out->renderer_->getPixelHeight())};
    TextureCache::getInstance().setRenderer(out->renderer_.get());
    TextRenderer::getInstance().setRenderer(out->renderer_.get());
    return out;
}

HeadlessBackend::~HeadlessBackend() {
    Director& director = Director::getInstance();
    if (&director.getBackend() == this) director.setBackend(nullptr);
    renderer_.reset();
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void HeadlessBackend::setFrameRate(double hz) {
    pacedFrameSeconds_ = hz > 0.0 ? 1.0 / hz : 0.0;
    realClock_ = hz > 0.0;
    lastPresent_ = getTime();
}

void HeadlessBackend::pollEvents(Director& director) {
    // Taken out first: a handler may push events for the next poll.
    std::deque<InputEvent> batch;
    batch.swap(events_);
    for (const InputEvent& e : batch) director.queueEvent(e);
    if (!videoStarted_) return;
    // SIGINT / SIGTERM arrive as SDL_QUIT; the dummy driver sends nothing else worth having.
    SDL_Event e;
    while (SDL_PollEvent(&e))
        if (e.type == SDL_QUIT) director.queueEvent(InputEvent::quit());
}

double HeadlessBackend::getTime() const {
    if (!realClock_) return scriptedTime_;
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void HeadlessBackend::renderFrame(Node& scene, const ViewFit& fit) {
    drawSceneFrame(*renderer_, scene, fit);
    renderer_->endFrame();
    ++renderCount_;
    scriptedTime_ += secondsPerFrame_;
    if (pacedFrameSeconds_ > 0.0) {
        const double wait = pacedFrameSeconds_ - (getTime() - lastPresent_);
        if (wait > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
        lastPresent_ = getTime();
    }
}

bool HeadlessBackend::saveScreenshot(const std::string& path, std::string* error) {
    if (renderCount_ == 0) {
        if (error) *error = "cannot save " + path + ": no frame has been drawn";
        return false;
    }
    if (!renderer_->savePNG(path)) {
        if (error) *error = "cannot save " + path;
        return false;
    }
    return true;
}

bool HeadlessBackend::openUrl(const std::string& url) {
    std::fprintf(stderr, "headless: would open %s\n", url.c_str());
    openedUrls_.push_back(url);
    return opensUrls_;
}

void HeadlessBackend::vibrate(int milliseconds) {
    if (!vibrates_ || milliseconds <= 0) return;
    vibrations_.push_back(std::min(milliseconds, kMaxVibrationMs));
}

} // namespace eng
