// PlatformBackend: what the two real backends (window and headless) add to the
// director's seam: a renderer the caches are bound to, and screenshots.
#pragma once

#include <string>

#include "engine/scene/backend.h"

namespace eng {

class Renderer;

class PlatformBackend : public Backend {
public:
    // The renderer every frame is drawn with; TextureCache and TextRenderer are bound to it.
    virtual Renderer& getRenderer() = 0;
    // Writes the last drawn frame as a PNG. False, with error naming the file, when no
    // frame has been drawn yet or the file cannot be written.
    virtual bool saveScreenshot(const std::string& path, std::string* error = nullptr) = 0;
};

} // namespace eng
