// ShopPictures: the pieces the shop builds its grid and costume list from, and the
// worn costume as the saved progress names it. The grid's frames come from the sheet
// "shop.plist", which must be in the frame cache. Main thread only.
#pragma once

#include <string>

#include "engine/scene/geometry.h"
#include "engine/scene/ref.h"

namespace eng {
class Node;
}
class BaseButton;
class PowerUpItem;
class ShopCostume;

namespace ShopPictures {

// The five pictures of a grid item, bottom to top, each a frame of the same name.
constexpr const char* kHighlight = "item-active";  // the selection, hidden
constexpr const char* kCard = "item-normal";       // touchable: a tap selects the item
constexpr const char* kIcon = "item-button";       // the power-up's icon, greyed while locked
constexpr const char* kEquipped = "item-equipped"; // shown once bought
constexpr const char* kLocked = "item-locked";     // shown while locked

// A grid item for item: a node of size cell holding the five pictures above, all
// anchored at its top-left corner, showing item's lock and bought state.
eng::RefPtr<eng::Node> makeItem(const PowerUpItem& item, eng::Size cell);

// A button showing picture: the frame of that name if the cache has one, else the
// file name + ".png" / ".jpg". Not touchable. Null when the engine fails.
eng::RefPtr<BaseButton> makePicture(const std::string& picture);

// The worn costume (SaveKey 5), or null when the saved id is not one of the fighter's.
const ShopCostume* wornCostume();
// Its skin, or "" (the default skin) when there is none.
std::string wornSkin();

} // namespace ShopPictures
