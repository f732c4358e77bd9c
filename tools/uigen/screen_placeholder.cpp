// The first screen until the main menu lands: title, subtitle and a start button.
#include "uigen/layout.h"
#include "uigen/registry.h"

namespace uigen {
namespace {

eng::ValueMap placeholderMain() {
    Place title{640, 230, true};
    title.halfAddPos = true;
    Place subtitle{640, 340, true};
    subtitle.halfAddPos = true;
    Place start{640, 500, true};
    start.halfAddPos = true;
    return scene("Main", "",
                 {text("title", "KUNOICHI", title, 120, "F2C14EFF", "3A0D0DFF"),
                  text("subtitle", "A side-scrolling fighting game", subtitle, 36, "E6E6E6FF"),
                  button("start", "start", start, Caption{"START", 54, "FFFFFF", "8A1C1C"}, "")});
}

const Registration reg(SceneRecipe{0, "Main", placeholderMain});

} // namespace
} // namespace uigen
