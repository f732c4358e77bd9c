#include "app/game_fonts.h"

#include <filesystem>
#include <string>

#include "app/uie_button.h"
#include "app/uie_text.h"
#include "engine/core/file_utils.h"
#include "engine/render/font.h"

namespace game_fonts {

void setUp(const char* overrideFile) {
    std::error_code ec;
    std::string chosen;
    if (overrideFile && *overrideFile && std::filesystem::is_regular_file(overrideFile, ec)) chosen = overrideFile;
    else chosen = eng::FileUtils::getInstance().fullPathFor(kDisplayFace);
    // Empty (no display face in this asset folder) leaves the system font.
    eng::setDefaultFontPath(chosen);
    eng::addStandInFont(UIEText::kDefaultFont);
    eng::addStandInFont(UIEButton::kDefaultFont);
}

} // namespace game_fonts
