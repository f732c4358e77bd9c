// Packs named part images into one atlas page (shelves, tallest first) and writes
// the page PNG plus its atlas text. Deterministic: ties are broken by name.
//
//   artkit::AtlasPacker packer;
//   packer.add("costume00/head", headImage);
//   std::string error;
//   if (!packer.pack(1024, &error)) ...;
//   packer.writePng("out/kunoichi.png");            // the page image
//   skelauthor::AtlasAuthor atlas; packer.addTo(atlas, "kunoichi.png");
#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "artkit/canvas.h"
#include "engine/render/image_file.h"
#include "skelauthor/skel_author.h"

namespace artkit {

class AtlasPacker {
public:
    static constexpr int kPadding = 2; // pixels between regions, so filtering never bleeds

    // Adds (or replaces) a part image under name.
    void add(const std::string& name, Image img) { images_[name] = std::move(img); }
    bool has(const std::string& name) const { return images_.count(name) != 0; }

    // Places every image on a page `width` pixels wide whose height is the next power
    // of two that fits. False (with *error) if an image is wider than the page.
    bool pack(int width, std::string* error = nullptr) {
        std::vector<const std::string*> order;
        for (const auto& [name, img] : images_) order.push_back(&name);
        std::stable_sort(order.begin(), order.end(), [&](const std::string* a, const std::string* b) {
            return images_.at(*a).height > images_.at(*b).height;
        });
        places_.clear();
        int x = kPadding, y = kPadding, shelf = 0;
        for (const std::string* name : order) {
            const Image& img = images_.at(*name);
            if (img.width + 2 * kPadding > width) {
                if (error) *error = "part '" + *name + "' is wider than the atlas page";
                return false;
            }
            if (x + img.width + kPadding > width) { x = kPadding; y += shelf + kPadding; shelf = 0; }
            places_[*name] = {x, y, img.width, img.height};
            x += img.width + kPadding;
            shelf = std::max(shelf, img.height);
        }
        width_ = width;
        height_ = 1;
        while (height_ < y + shelf + kPadding) height_ *= 2;
        return true;
    }
    int pageWidth() const { return width_; }
    int pageHeight() const { return height_; }

    Image page() const {
        Image out(width_, height_);
        for (const auto& [name, r] : places_) out.paste(images_.at(name), r.x, r.y);
        return out;
    }
    bool writePng(const std::string& path) const {
        Image p = page();
        return eng::saveRGBAToPNG(path, p.width, p.height, p.rgba.data());
    }
    // Adds the page, named pageFile, with one region per image (in name order).
    void addTo(skelauthor::AtlasAuthor& atlas, const std::string& pageFile) const {
        auto& page = atlas.page(pageFile, width_, height_);
        for (const auto& [name, r] : places_) page.region(name, r.x, r.y, r.w, r.h);
    }

private:
    std::map<std::string, Image> images_;
    std::map<std::string, PixelRect> places_;
    int width_ = 0, height_ = 0;
};

} // namespace artkit
