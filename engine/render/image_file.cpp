#include "engine/render/image_file.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/render/log.h"

namespace eng {

bool saveRGBAToPNG(const std::string& path, int width, int height, const std::uint8_t* rgba) {
    if (width < 1 || height < 1 || !rgba) {
        renderWarn("cannot save %s: empty picture", path.c_str());
        return false;
    }
    // SDL only reads through this pointer while saving.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba), width, height, 32, width * 4,
                                                        SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        renderWarn("cannot save %s: %s", path.c_str(), SDL_GetError());
        return false;
    }
    int rc = IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    if (rc != 0) {
        renderWarn("cannot save %s: %s", path.c_str(), IMG_GetError());
        return false;
    }
    return true;
}

} // namespace eng
