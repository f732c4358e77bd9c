// The gallery's checks of what a player sees: each fires on a small layout made to
// break it, stays quiet on a clean one, and the shipped layouts pass them all at
// every screen shape.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_fonts.h"
#include "engine/core/plist.h"
#include "engine/core/value.h"
#include "engine/render/image_file.h"
#include "test_support/run_command.h"
#include "test_support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Runs the built gallery program as a separate process and judges it by its exit status, its
// report.txt and the pictures it writes. Small builders assemble layout elements as property-list
// values, and writeFixture saves them with generated pictures as a miniature source tree in a
// temporary directory. One test points the program at that tree with --root and searches the
// report, through flagsOf and hasFlag, for each planted fault. The other test leaves --root out
// and expects status 0.
const std::string kGallery = std::string(KUNOICHI_BINARY_DIR) + "/gallery";

// Fills the whole picture with one colour, packed with red in the top byte: 0x204080FF becomes the
// bytes 20, 40, 80, FF. A failed save ends only this helper, because ASSERT returns from the
// function it stands in.
void writePicture(const fs::path& file, int w, int h, std::uint32_t rgba) {
    std::vector<std::uint8_t> px(size_t(w) * size_t(h) * 4);
    for (size_t i = 0; i < px.size(); i += 4)
        for (int c = 0; c < 4; ++c) px[i + size_t(c)] = std::uint8_t(rgba >> (24 - 8 * c));
    ASSERT_TRUE(eng::saveRGBAToPNG(file.string(), w, h, px.data()));
}

eng::ValueMap element(int type, const std::string& name, const std::string& pos, int z = 0) {
    return {{"type", type}, {"name", name}, {"pos", pos}, {"zorder", z}};
}
eng::ValueMap image(const std::string& name, const std::string& file, const std::string& pos, int z = 0) {
    eng::ValueMap e = element(0, name, pos, z);
    e["fileName"] = file;
    return e;
}
eng::ValueMap text(const std::string& name, const std::string& str, const std::string& pos, const std::string& color,
                   int z = 2) {
    eng::ValueMap e = element(3, name, pos, z);
    e["text"] = str;
    e["fontSize"] = 30;
    e["fontColor"] = color;
    e["anchor"] = "middle";
    return e;
}
eng::ValueMap button(const std::string& name, const std::string& file, const std::string& pos, const std::string& caption,
                     const std::string& icon = "") {
    eng::ValueMap e = element(2, name, pos, 1);
    e["fileName"] = file;
    e["text"] = caption;
    e["textSize"] = 30.0;
    e["textColor"] = "FFFFFF";
    e["textOutlineColor"] = "000000";
    // A button without an icon gets no iconName key at all, rather than one holding empty text.
    if (!icon.empty()) e["iconName"] = icon;
    return e;
}
eng::ValueMap scene(const std::string& name, eng::ValueVector elements) {
    return {{"name", name}, {"elements", std::move(elements)}};
}

// A source tree whose layouts each break one check, plus one that breaks none.
void writeFixture(const fs::path& root) {
    const fs::path images = root / "assets" / "images";
    // The folders must exist first: neither copying a file nor opening an output stream creates
    // missing parents.
    fs::create_directories(images);
    fs::create_directories(root / "assets" / "configs");
    fs::create_directories(root / "assets" / "fonts");
    fs::copy_file(fs::path(KUNOICHI_SOURCE_DIR) / "assets" / game_fonts::kDisplayFace, root / "assets" / game_fonts::kDisplayFace);
    writePicture(images / "small-button.png", 100, 50, 0x204080FF);
    writePicture(images / "wide-button.png", 300, 88, 0x204080FF);
    writePicture(images / "wide-icon.png", 160, 88, 0xF0C040FF);
    writePicture(images / "pale-card.png", 500, 120, 0xE8E4DCFF);
    writePicture(images / "dark-card.png", 500, 120, 0x201838FF);
    writePicture(images / "skill.png", 120, 120, 0x7A4BB0FF);
    // Layouts name pictures without folder or extension. Both cards are 500 by 120 at 390,300, so
    // 640,360 is their middle (390 + 250, 300 + 60) and the text there is judged against the
    // card's colour.
    const eng::ValueVector scenes{
        scene("TextWide", {button("tight", "small-button", "600,300", "MUCH TOO LONG"),
                           text("edge", "Falls off the edge", "1250,600", "FFFFFFFF")}),
        scene("IconOverCaption", {button("covered", "wide-button", "500,300", "CAPTION", "wide-icon")}),
        scene("Contrast", {image("card", "pale-card", "390,300"), text("faint", "Hard to read", "640,360", "C8C4BCFF")}),
        // The fight's HUD: a control above the ground line (y 420 from the top).
        scene("Game", {button("skill01", "skill", "600,250", "")}),
        scene("Clean", {image("card", "dark-card", "390,300"), text("plain", "Easy to read", "640,360", "F8EBD0FF"),
                        button("roomy", "wide-button", "500,500", "OK")}),
    };
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the gallery is started.
    std::ofstream(root / "assets" / "configs" / "scenes.plist") << eng::toXmlPlist(eng::Value(scenes));
}

// A file that cannot be opened reads as empty text, so a missing report appears as missing flags
// in the cases below.
std::string readFile(const fs::path& p) {
    std::ifstream in(p);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> flagsOf(const std::string& report, const std::string& scene) {
    std::vector<std::string> out;
    std::istringstream lines(report);
    for (std::string line; std::getline(lines, line);)
        if (line.find("FLAG") != std::string::npos && line.find(": " + scene + " ") != std::string::npos) out.push_back(line);
    return out;
}

// The quote before the widget is matched but not the closing one, so the given text need only
// begin the quoted label.
bool hasFlag(const std::vector<std::string>& flags, const std::string& kind, const std::string& widget) {
    for (const std::string& f : flags)
        if (f.find("FLAG " + kind + ":") != std::string::npos && f.find("'" + widget) != std::string::npos) return true;
    return false;
}

TEST(Gallery, EachCheckFiresOnTheLayoutMadeToBreakIt) {
    test_support::TempDir dir;
    writeFixture(dir.path());
    const std::string out = dir.file("out");
    // Joining stderr to stdout puts the program's complaints into the failure message.
    const auto run = test_support::runCommand(kGallery + " --root " + dir.path() + " --out " + out + " 2>&1");
    EXPECT_EQ(run.status, 1) << run.output;
    const std::string report = readFile(fs::path(out) / "report.txt");
    for (const char* ratio : {"16x9", "4x3", "2x1", "2.22x1"})
        EXPECT_TRUE(fs::exists(fs::path(out) / (std::string("Clean-") + ratio + ".png"))) << ratio;

    const struct {
        const char* scene;
        const char* kind;
        const char* widget;
    } cases[] = {
        {"TextWide", "text-wide", "tight caption"},   // wider than its button
        {"TextWide", "text-wide", "edge"},            // past the right edge of the screen
        {"IconOverCaption", "text-over-picture", "covered caption"},
        {"Contrast", "contrast", "faint"},
        {"Game", "fighters-band", "skill01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " " + c.kind + " " + c.widget);
        EXPECT_TRUE(hasFlag(flagsOf(report, c.scene), c.kind, c.widget)) << report;
    }
    // The ratio is measured and named.
    const auto contrast = flagsOf(report, "Contrast");
    // Must stop the test here, since front() on an empty vector is undefined.
    ASSERT_FALSE(contrast.empty());
    EXPECT_NE(contrast.front().find(":1 against rgb("), std::string::npos) << contrast.front();
    EXPECT_TRUE(flagsOf(report, "Clean").empty()) << report;
}

TEST(Gallery, TheShippedLayoutsFlagNothingAtAnyScreenShape) {
    test_support::TempDir dir;
    const auto run = test_support::runCommand(kGallery + " --out " + dir.path() + " 2>&1");
    EXPECT_EQ(run.status, 0) << run.output;
}

} // namespace
