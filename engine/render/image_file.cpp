#include "engine/render/image_file.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/render/log.h"
#include "engine/render/picture_limits.h"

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

bool loadRGBAFromFile(const std::string& path, int* width, int* height, std::vector<std::uint8_t>* rgba,
                      std::string* error) {
    if (!checkPictureSize(path, error)) return false;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        if (error) *error = path + ": cannot read picture: " + IMG_GetError();
        return false;
    }
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!s) {
        if (error) *error = path + ": cannot convert picture: " + SDL_GetError();
        return false;
    }
    const size_t row = static_cast<size_t>(s->w) * 4;
    rgba->resize(row * static_cast<size_t>(s->h));
    for (int y = 0; y < s->h; ++y)
        std::memcpy(rgba->data() + row * static_cast<size_t>(y), static_cast<const std::uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch, row);
    *width = s->w;
    *height = s->h;
    SDL_FreeSurface(s);
    return true;
}

} // namespace eng
