// Packs named part images into atlas pages (shelves, tallest first) and writes the
// page PNGs plus their atlas text. Deterministic: ties are broken by name.
//
//   artkit::AtlasPacker packer;
//   packer.add("costume00/head", headImage);
//   std::string error;
//   if (!packer.pack(1024, &error, 2048)) ...;      // pages at most 2048 pixels tall
//   packer.writePng(0, "out/kunoichi.png");         // each page image
//   skelauthor::AtlasAuthor atlas; packer.addTo(atlas, {"kunoichi.png", "kunoichi2.png"});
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

    // Places every image on pages `width` pixels wide, each as tall as the next power
    // of two that fits its content. With maxPageHeight 0 everything goes on one page.
    // Otherwise, when one page would pass maxPageHeight, the images are split over
    // several: whole folders (the name up to its last '/') go together, in name order
    // each on the first page with room, so a figure's costume draws from one page; a
    // folder too big for a page alone is split by shelves. False (with *error) if an image is wider than the page or
    // taller than maxPageHeight.
    bool pack(int width, std::string* error = nullptr, int maxPageHeight = 0) {
        places_.clear();
        pageOf_.clear();
        heights_.clear();
        std::vector<const std::string*> all;
        for (const auto& [name, img] : images_) {
            if (img.width + 2 * kPadding > width) {
                if (error) *error = "part '" + name + "' is wider than the atlas page";
                return false;
            }
            if (maxPageHeight > 0 && img.height + 2 * kPadding > maxPageHeight) {
                if (error) *error = "part '" + name + "' is taller than the atlas page";
                return false;
            }
            all.push_back(&name);
        }
        std::vector<std::vector<const std::string*>> pages;
        if (maxPageHeight <= 0 || shelve(all, width, -1) <= maxPageHeight) pages.push_back(all);
        else pages = split(all, width, maxPageHeight);
        width_ = width;
        for (size_t p = 0; p < pages.size(); ++p) {
            const int used = shelve(pages[p], width, static_cast<int>(p));
            int height = 1;
            while (height < used) height *= 2;
            heights_.push_back(height);
        }
        return true;
    }
    const std::map<std::string, PixelRect>& places() const { return places_; }
    int pageOf(const std::string& name) const { return pageOf_.at(name); }
    int pageCount() const { return static_cast<int>(heights_.size()); }
    int pageWidth() const { return width_; }
    int pageHeight(int index = 0) const { return heights_.empty() ? 0 : heights_.at(static_cast<size_t>(index)); }

    Image page(int index = 0) const {
        Image out(width_, pageHeight(index));
        for (const auto& [name, r] : places_)
            if (pageOf_.at(name) == index) out.paste(images_.at(name), r.x, r.y);
        return out;
    }
    bool writePng(int index, const std::string& path) const {
        Image p = page(index);
        return eng::saveRGBAToPNG(path, p.width, p.height, p.rgba.data());
    }
    bool writePng(const std::string& path) const { return writePng(0, path); }
    // Adds the pages, named pageFiles (one per page), with one region per image (in name order).
    void addTo(skelauthor::AtlasAuthor& atlas, const std::vector<std::string>& pageFiles) const {
        for (int p = 0; p < pageCount(); ++p) {
            auto& page = atlas.page(pageFiles.at(static_cast<size_t>(p)), width_, pageHeight(p));
            for (const auto& [name, r] : places_)
                if (pageOf_.at(name) == p) page.region(name, r.x, r.y, r.w, r.h);
        }
    }
    void addTo(skelauthor::AtlasAuthor& atlas, const std::string& pageFile) const {
        addTo(atlas, std::vector<std::string>{pageFile});
    }

private:
    // Tallest first, ties in name order.
    std::vector<const std::string*> byHeight(std::vector<const std::string*> names) const {
        std::stable_sort(names.begin(), names.end(), [&](const std::string* a, const std::string* b) {
            return images_.at(*a).height > images_.at(*b).height;
        });
        return names;
    }

    // Shelf-packs names onto page `page` (recording the places; -1 only measures).
    // Returns the height used, padding included.
    int shelve(const std::vector<const std::string*>& names, int width, int page) {
        int x = kPadding, y = kPadding, shelf = 0;
        for (const std::string* name : byHeight(names)) {
            const Image& img = images_.at(*name);
            if (x + img.width + kPadding > width) { x = kPadding; y += shelf + kPadding; shelf = 0; }
            if (page >= 0) {
                places_[*name] = {x, y, img.width, img.height};
                pageOf_[*name] = page;
            }
            x += img.width + kPadding;
            shelf = std::max(shelf, img.height);
        }
        return y + shelf + kPadding;
    }

    // Folders in name order, each on the first page it fits beside what is there
    // (first fit); a folder too big for a page alone is cut into runs of shelves first.
    std::vector<std::vector<const std::string*>> split(const std::vector<const std::string*>& all, int width,
                                                       int maxPageHeight) {
        std::map<std::string, std::vector<const std::string*>> folders;
        for (const std::string* name : all) {
            const size_t slash = name->rfind('/');
            folders[slash == std::string::npos ? std::string() : name->substr(0, slash)].push_back(name);
        }
        std::vector<std::vector<const std::string*>> units;
        for (const auto& [folder, names] : folders) {
            if (shelve(names, width, -1) <= maxPageHeight) units.push_back(names);
            else for (auto& part : splitByShelves(names, width, maxPageHeight)) units.push_back(std::move(part));
        }
        std::vector<std::vector<const std::string*>> pages;
        for (const auto& unit : units) {
            bool placed = false;
            for (auto& page : pages) {
                std::vector<const std::string*> grown = page;
                grown.insert(grown.end(), unit.begin(), unit.end());
                if (shelve(grown, width, -1) > maxPageHeight) continue;
                page = std::move(grown);
                placed = true;
                break;
            }
            if (!placed) pages.push_back(unit);
        }
        return pages;
    }

    std::vector<std::vector<const std::string*>> splitByShelves(const std::vector<const std::string*>& names, int width,
                                                                int maxPageHeight) const {
        std::vector<std::vector<const std::string*>> pages(1);
        int x = kPadding, y = kPadding, shelf = 0;
        for (const std::string* name : byHeight(names)) {
            const Image& img = images_.at(*name);
            if (x + img.width + kPadding > width) { x = kPadding; y += shelf + kPadding; shelf = 0; }
            if (y + img.height + kPadding > maxPageHeight) { // this shelf starts a new page
                pages.emplace_back();
                x = kPadding, y = kPadding, shelf = 0;
            }
            pages.back().push_back(name);
            x += img.width + kPadding;
            shelf = std::max(shelf, img.height);
        }
        return pages;
    }

    std::map<std::string, Image> images_;
    std::map<std::string, PixelRect> places_;
    std::map<std::string, int> pageOf_;
    std::vector<int> heights_;
    int width_ = 0;
};

} // namespace artkit
