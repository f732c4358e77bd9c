#include "engine/render/texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <vector>

#include "engine/render/renderer.h"

namespace eng {

std::shared_ptr<Texture> Texture::adoptNative(Renderer& renderer, void* sdlTexture, int width, int height,
                                              const std::string& key) {
    if (!sdlTexture) return nullptr;
    auto* native = static_cast<SDL_Texture*>(sdlTexture);
    SDL_SetTextureBlendMode(native, SDL_BLENDMODE_BLEND);
    // Scaled pictures look far better filtered; the software back end samples nearest regardless.
    SDL_SetTextureScaleMode(native, SDL_ScaleModeLinear);
    std::shared_ptr<Texture> t(new Texture());
    t->sdl_ = native;
    t->renderer_ = &renderer;
    t->life_ = renderer.getLifeToken();
    t->width_ = width;
    t->height_ = height;
    t->key_ = key;
    return t;
}

namespace {

void* uploadRGBA(Renderer& renderer, int width, int height, const void* rgba, int pitch) {
    auto* sdl = static_cast<SDL_Renderer*>(renderer.getNativeHandle());
    // ARGB8888 is the layout SDL's software blitters have fast paths for; the GPU back ends
    // take it natively too.
    SDL_Texture* native = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!native) return nullptr;
    std::vector<std::uint8_t> converted(static_cast<size_t>(width) * height * 4);
    if (SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_RGBA32, rgba, pitch, SDL_PIXELFORMAT_ARGB8888,
                          converted.data(), width * 4) != 0 ||
        SDL_UpdateTexture(native, nullptr, converted.data(), width * 4) != 0) {
        SDL_DestroyTexture(native);
        return nullptr;
    }
    return native;
}

} // namespace

std::shared_ptr<Texture> Texture::createFromRGBA(Renderer& renderer, int width, int height, const std::uint8_t* rgba,
                                                 const std::string& key, int pitch) {
    if (width < 1 || height < 1 || !rgba) return nullptr;
    if (pitch < width * 4) pitch = width * 4;
    return adoptNative(renderer, uploadRGBA(renderer, width, height, rgba, pitch), width, height, key);
}

std::shared_ptr<Texture> Texture::createFromFile(Renderer& renderer, const std::string& path, std::string* error) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        if (error) *error = path + ": cannot decode picture: " + IMG_GetError();
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        if (error) *error = path + ": cannot convert picture: " + SDL_GetError();
        return nullptr;
    }
    std::shared_ptr<Texture> t =
        adoptNative(renderer, uploadRGBA(renderer, rgba->w, rgba->h, rgba->pixels, rgba->pitch), rgba->w, rgba->h, path);
    if (!t && error) *error = path + ": cannot upload picture: " + SDL_GetError();
    SDL_FreeSurface(rgba);
    return t;
}

Texture::~Texture() {
    if (sdl_ && !life_.expired()) SDL_DestroyTexture(static_cast<SDL_Texture*>(sdl_));
}

} // namespace eng
