// animgen: regenerates every animated figure written as code (skeletons, atlases,
// the skeleton catalog) and, on request, the content table and a contact sheet.
//
//   animgen [--out DIR] [--doc FILE] [--configs DIR] [--contact-sheet FILE.png [--focus FIGURE:ANIM[:SKIN]]...]
//
// DIR defaults to the source tree's assets/anims, and then FILE defaults to its
// docs/content.md and the configs DIR (where the attack table "kunoichi.plist" goes)
// to its assets/configs. Output is byte-for-byte the same on every run.
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "animgen/attack_table.h"
#include "animgen/content.h"

namespace {

constexpr const char* kUsage = "usage: animgen [--out DIR] [--doc FILE] [--configs DIR] [--contact-sheet FILE.png [--focus FIGURE:ANIM[:SKIN]]...]";
constexpr int kPageWidth = 1024;     // pixels; pages grow in height as needed, up to
constexpr int kMaxPageHeight = 2048; // pixels: many phone GPUs take no larger texture; more pages beyond

int fail(const std::string& why) {
    std::cerr << "animgen: " << why << "\n";
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    std::string out = std::string(KUNOICHI_SOURCE_DIR) + "/assets/anims", doc, sheet, configs;
    std::vector<std::string> focus;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto next = [&](std::string& v) {
            if (i + 1 >= argc) return false;
            v = argv[++i];
            return true;
        };
        if (arg == "--help") {
            std::cout << kUsage << "\n";
            return 0;
        }
        bool ok = true;
        if (arg == "--out") ok = next(out);
        else if (arg == "--doc") ok = next(doc);
        else if (arg == "--configs") ok = next(configs);
        else if (arg == "--contact-sheet") ok = next(sheet);
        else if (arg == "--focus") {
            std::string v;
            ok = next(v);
            focus.push_back(v);
        }
        else ok = false;
        if (!ok) {
            std::cerr << "animgen: bad argument '" << arg << "'\n" << kUsage << "\n";
            return 2;
        }
    }

    // Regenerating the source tree's assets refreshes its content table too.
    const std::string sourceOut = std::string(KUNOICHI_SOURCE_DIR) + "/assets/anims";
    if (doc.empty() && out == sourceOut) doc = std::string(KUNOICHI_SOURCE_DIR) + "/docs/content.md";
    if (configs.empty() && out == sourceOut) configs = std::string(KUNOICHI_SOURCE_DIR) + "/assets/configs";

    animgen::Content content;
    try {
        animgen::addKunoichi(content);
        animgen::addEffects(content);
        animgen::addHog(content);
        animgen::addOrge(content);
        animgen::addIceLizard(content);
        animgen::addElemental(content);
        animgen::addSpecialEffect(content);
        animgen::addZombiePirates(content);
        animgen::addGoblin(content);
        animgen::addSkeletonArcher(content);
        animgen::addFightEffects(content);
        animgen::addBanners(content);
        animgen::addSahagin(content);
        animgen::addLamia(content);
        animgen::addFenrir(content);
        animgen::addHarpy(content);
    } catch (const std::exception& e) {
        return fail(e.what());
    }

    std::error_code ec;
    for (const char* set : {"menu", "game"}) {
        std::filesystem::create_directories(out + "/" + set, ec);
        if (ec) return fail(out + "/" + set + ": " + ec.message());
    }
    std::string error;
    for (auto& book : content.books())
        if (!book->write(out + "/" + book->set(), kPageWidth, kMaxPageHeight, &error)) return fail(error);
    for (const auto& fig : content.figures()) {
        const std::string path = out + "/" + fig.set + "/" + fig.name + ".skel";
        try {
            if (!fig.rig->author().writeFile(path, &error)) return fail(error);
        } catch (const std::exception& e) {
            return fail(fig.name + ": " + e.what());
        }
    }
    if (!animgen::writeCatalog(out, &error)) return fail(error);
    if (!configs.empty() && !animgen::writeAttackTable(content, configs + "/kunoichi.plist", &error)) return fail(error);
    if (!doc.empty() && !animgen::writeContentDoc(content, out, doc, &error)) return fail(error);
    if (!sheet.empty() && !animgen::writeContactSheet(content, out, sheet, focus, &error)) return fail(error);
    std::cout << "animgen: wrote " << content.figures().size() << " skeletons and " << content.books().size()
              << " atlases to " << out << "\n";
    return 0;
}
