#include "engine/ui/picture.h"

namespace eng::ui_detail {

RefPtr<Sprite> loadPicture(const std::string& name, TextureResType type) {
    if (name.empty()) return nullptr;
    return type == TextureResType::Plist ? Sprite::createWithSpriteFrameName(name) : Sprite::create(name);
}

void drawPicture(Sprite& picture, Renderer& renderer, const Affine& world, float opacity, Size box,
                 float zoom, Color3B tint) {
    const Size own = picture.getContentSize();
    if (own.width <= 0.f || own.height <= 0.f) return;
    picture.setAnchorPoint({0.5f, 0.5f});
    picture.setPosition(box.width * 0.5f, box.height * 0.5f);
    picture.setScaleX(box.width / own.width * zoom);
    picture.setScaleY(box.height / own.height * zoom);
    picture.setColor(tint);
    picture.visit(renderer, world, opacity);
}

} // namespace eng::ui_detail
