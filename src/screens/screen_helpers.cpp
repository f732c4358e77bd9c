// The screen-building helpers of Utils: the flying ship, the guiding arrow, the shop
// button, frame animations and the music and sound switches.
#include "app/utils.h"

#include <chrono>
#include <cstdio>

#include "app/base_button.h"
#include "app/layer_manager.h"
#include "app/sound_utils.h"
#include "data/save_manager.h"
#include "data/skeleton_manager.h"
#include "engine/core/kv_store.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/scene/actions.h"
#include "engine/scene/director.h"
#include "engine/skeleton/skeleton_node.h"
#include "engine/ui/sprite.h"
#include "platform/app_utils.h"
#include "screens/dialog_layer.h"
#include "screens/result_progress.h"

namespace {

constexpr const char* kKeyBalloonShow = "KEY_BALLOON_SHOW";
constexpr double kShipPause = 3600.0;        // s between two rewarded flights
constexpr double kNeverShownAge = 5000.0;    // s: a first run counts the last flight this long ago
constexpr float kShipScale = 0.7f;
constexpr eng::Vec2 kShipStart{90.f, -10.f};
constexpr float kShipFlight = 20.f;          // s to its hovering place
constexpr float kShipEndX = 1170.f;
constexpr float kShipEndBelowTop = 150.f;    // points under the top edge
constexpr eng::Size kShipTouchSize{200.f, 140.f};
constexpr eng::Vec2 kShipTouchAt{10.f, 10.f};
// Gold offered by the furthest zone reached; further zones get the last value.
constexpr int kShipGold[] = {200, 300, 500, 700};

constexpr float kArrowBobTime = 0.5f;        // s each way
constexpr float kShopPulseTime = 1.f;        // s each way
constexpr float kShopPulseScale = 0.9f;

// The menus' green (a near-white face takes the tint), not a pure screen green.
constexpr eng::Color3B kSwitchOnTint{104, 196, 88};
constexpr eng::Color3B kSwitchOffTint{103, 103, 103};

double now() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

std::string formatted(const char* format, int value) {
    char text[160];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

int shipGold() {
    const int zone = SaveManager::getInstance().getInt(SaveKey::ZoneReached, 0);
    constexpr int last = static_cast<int>(std::size(kShipGold)) - 1;
    return kShipGold[zone < 0 ? 0 : (zone > last ? last : zone)];
}

// The ship's offer: a yes/no question, then the video; the ship goes whatever the video gave.
void offerShipGold(const eng::RefPtr<eng::Node>& ship) {
    SoundUtils::playSound("u1.mp3", BaseButton::kSoundPriority);
    const int gold = shipGold();
    const std::string question = formatted(
        "You will get +%d Gold from the flying ship by watching the Video to the end. Will you watch the Video?", gold);
    auto watch = [ship, gold] {
        AppUtils::showVideo([ship, gold](float reward) {
            if (reward == AppUtils::kRewarded) {
                ResultProgress::addGold(gold);
                eng::KeyValueStore::getInstance().setDouble(kKeyBalloonShow, now());
                LayerManager::getInstance().pushLayer(
                    DialogLayer::create(formatted("You got %d gold coins", gold), nullptr, nullptr, false));
            }
            ship->removeFromParent();
        });
    };
    LayerManager::getInstance().pushLayer(DialogLayer::create(question, watch, [] {}, false));
}

} // namespace

eng::RefPtr<eng::Node> Utils::makeFlyingShip() {
    const double t = now();
    const double last = eng::KeyValueStore::getInstance().getDouble(kKeyBalloonShow, t - kNeverShownAge);
    if (t - last < kShipPause) return nullptr;
    eng::RefPtr<eng::SkeletonNode> ship = SkeletonManager::getInstance().newSkeleton(SkeletonType::FlyingShip);
    if (!ship) return nullptr;
    ship->setAnimation("animation", true);
    ship->setPosition(kShipStart);
    ship->setScale(kShipScale);

    auto touch = BaseButton::create("", "", "", eng::TextureResType::Local);
    if (touch) {
        touch->ignoreContentAdaptWithSize(false);
        touch->setContentSize(kShipTouchSize);
        touch->setAnchorPoint({0.5f, 0.f});
        touch->setPosition(kShipTouchAt);
        touch->setZoomScale(0.f);
        eng::Node* shipNode = ship.get();
        touch->addClickEventListener([shipNode](eng::Widget*) { offerShipGold(shipNode); });
        ship->addChild(touch, 0, "shipTouch");
    }
    const float height = eng::Director::getInstance().getVisibleSize().height;
    ship->runAction(eng::MoveTo::create(kShipFlight, {kShipEndX, height - kShipEndBelowTop}));
    return ship;
}

eng::RefPtr<eng::Node> Utils::makeArrowIcon(eng::Vec2 position, eng::Vec2 bob, float rotation) {
    auto arrow = eng::Sprite::create("ic-arrow.png");
    arrow->setAnchorPoint({0.f, 1.f});
    arrow->setPosition(position);
    arrow->setRotation(rotation);
    arrow->runAction(eng::RepeatForever::create(eng::Sequence::create(
        {eng::MoveBy::create(kArrowBobTime, bob), eng::MoveBy::create(kArrowBobTime, {-bob.x, -bob.y})})));
    return arrow;
}

eng::RefPtr<BaseButton> Utils::makeShopButton(eng::Vec2 position, std::function<void()> action) {
    auto button = BaseButton::create("ic-shop.png", "", "", eng::TextureResType::Local);
    if (!button) return nullptr;
    button->setAnchorPoint({0.f, 1.f});
    button->setPosition(position);
    button->setZoomScale(0.f);
    button->setSoundPath("u2.mp3");
    if (action) button->addClickEventListener([action](eng::Widget*) { action(); });
    const float scale = button->getScale();
    button->runAction(eng::RepeatForever::create(eng::Sequence::create(
        {eng::ScaleTo::create(kShopPulseTime, scale * kShopPulseScale), eng::ScaleTo::create(kShopPulseTime, scale)})));
    return button;
}

std::vector<std::shared_ptr<eng::SpriteFrame>> Utils::getAnimation(const std::string& format, int count) {
    std::vector<std::shared_ptr<eng::SpriteFrame>> frames;
    auto& cache = eng::SpriteFrameCache::getInstance();
    for (int i = 1; i <= count; ++i) {
        if (auto frame = cache.getSpriteFrameByName(formatted(format.c_str(), i))) frames.push_back(std::move(frame));
    }
    return frames;
}

void Utils::toggleSFX(eng::Widget* onButton, eng::Widget* offButton, bool music) {
    const std::string key = music ? SoundUtils::kKeyMusicOn : SoundUtils::kKeySoundOn;
    checkSFXStatus(eng::KeyValueStore::getInstance().getBool(key, true), onButton, offButton);
    // The handlers find the pair through their parent, so neither holds the other.
    const std::string onName = onButton ? onButton->getName() : "";
    const std::string offName = offButton ? offButton->getName() : "";
    auto set = [key, music, onName, offName](eng::Widget* sender, bool on) {
        eng::KeyValueStore::getInstance().setBool(key, on);
        eng::Node* parent = sender->getParent();
        eng::Node* onNode = parent ? parent->getChildByName(onName) : nullptr;
        eng::Node* offNode = parent ? parent->getChildByName(offName) : nullptr;
        checkSFXStatus(on, onNode, offNode);
        if (!music) return;
        if (on && !SoundUtils::isPlayingMusic()) SoundUtils::playMusic(SoundUtils::getLastMusic(), true);
        if (!on && SoundUtils::isPlayingMusic()) SoundUtils::stopMusic(false);
    };
    if (onButton) onButton->addClickEventListener([set](eng::Widget* sender) { set(sender, true); });
    if (offButton) offButton->addClickEventListener([set](eng::Widget* sender) { set(sender, false); });
}

void Utils::checkSFXStatus(bool on, eng::Node* onButton, eng::Node* offButton) {
    if (onButton) onButton->setColor(on ? kSwitchOnTint : kSwitchOffTint);
    if (offButton) offButton->setColor(on ? kSwitchOffTint : kSwitchOnTint);
}
