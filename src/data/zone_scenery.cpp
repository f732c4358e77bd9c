#include "data/zone.h"

#include "data/enemy_param.h"
#include "data/fight_skeletons.h"
#include "data/skeleton_manager.h"

#include "engine/render/sprite_frame_cache.h"
#include "engine/scene/director.h"
#include "engine/skeleton/skeleton_node.h"
#include "engine/ui/parallax_node.h"
#include "engine/ui/sprite.h"

namespace {

constexpr float kDesignHeight = 720.f;

// Loads the sheet for the duration of one build and removes its frames afterwards,
// so the fight does not keep every zone's frames in the cache.
class SheetScope {
public:
    explicit SheetScope(std::string sheet) : sheet_(std::move(sheet)) {
        eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheet_);
    }
    ~SheetScope() { eng::SpriteFrameCache::getInstance().removeSpriteFramesFromFile(sheet_); }

private:
    std::string sheet_;
};

eng::RefPtr<eng::Sprite> makeLayer(const char* frame, eng::Vec2 anchor, float visibleHeight) {
    auto sprite = eng::Sprite::createWithSpriteFrameName(frame);
    if (!sprite) return nullptr;
    sprite->setAnchorPoint(anchor);
    sprite->setScaleX(Zone::kLayerScale);
    sprite->setScaleY(visibleHeight / kDesignHeight * Zone::kLayerScale);
    return sprite;
}

} // namespace

eng::RefPtr<eng::ParallaxNode> Zone::getBackground() const {
    const float h = eng::Director::getInstance().getVisibleSize().height;
    SheetScope sheet(name_ + ".plist");
    auto node = eng::ParallaxNode::create();
    if (!node) return nullptr;
    const char* frames[] = {"layer00", "layer01", "layer02"};
    const float ratios[] = {0.f, 0.5f, 1.f};
    for (int i = 0; i < 3; ++i) {
        if (auto layer = makeLayer(frames[i], {0.f, 1.f}, h)) node->addChild(layer, i, {ratios[i], ratios[i]}, {0.f, h});
    }
    return node;
}

eng::RefPtr<eng::ParallaxNode> Zone::getForeground() const {
    const float h = eng::Director::getInstance().getVisibleSize().height;
    SheetScope sheet(name_ + ".plist");
    auto node = eng::ParallaxNode::create();
    if (!node) return nullptr;
    for (float x : {0.f, kWorldWidth}) {
        if (auto layer = makeLayer("layer03", {0.f, 0.f}, h)) node->addChild(layer, 0, {1.5f, 1.5f}, {x, 0.f});
    }
    return node;
}

eng::RefPtr<eng::SkeletonNode> Zone::getBossNodeForLevel(unsigned index) const {
    if (index >= levels_.size()) return nullptr;
    const SkeletonType type = getBossSkeletonType(levels_[index].bossType);
    if (type == SkeletonType::None) return nullptr;
    auto& skeletons = SkeletonManager::getInstance();
    auto node = skeletons.newSkeleton(type);
    if (!node) return nullptr;
    // The map shows the Sahagin in its boss colours, which are its second skin.
    if (type == SkeletonType::Sahagin) {
        const auto& skins = skeletons.getSkins(type);
        if (skins.size() > 1) node->setSkin(skins[1]);
    }
    node->setAnchorPoint({0.5f, 0.f});
    node->setRotationSkewY(180.f);
    node->setScale(kBossFigureScale);
    node->setAnimation("idle", true, {});
    return node;
}
