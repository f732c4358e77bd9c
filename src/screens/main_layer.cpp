#include "screens/main_layer.h"

#include "app/layer_manager.h"
#include "app/sound_utils.h"
#include "data/save_manager.h"
#include "data/shop_manager.h"
#include "engine/core/kv_store.h"
#include "engine/scene/actions.h"
#include "engine/scene/director.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "platform/app_utils.h"
#include "screens/dialog_layer.h"
#include "screens/loading_layer.h"
#include "screens/screen_registry.h"
#include "screens/screen_widgets.h"
#include "screens/select_zone_layer.h"

namespace {

constexpr const char* kMusic = "bgm1.mp3";
constexpr const char* kUpdateBarKey = "updateLoadingBar";
constexpr float kShurikenTurn = 360.f;   // degrees per second
constexpr float kBlinkTime = 1.f;        // s per run of the start text's blinks
constexpr int kBlinks = 5;
constexpr const char* kLoadingWidgets[] = {"loading-bar00", "loading-bar01", "loading-status", "shuriken"};
constexpr const char* kMenuWidgets[] = {"start", "settings", "rate", "quit", "start-text"};

} // namespace

eng::RefPtr<MainLayer> MainLayer::create() {
    return eng::create<MainLayer>();
}

bool MainLayer::init() {
    if (!BaseLayer::init()) return false;
    auto& director = eng::Director::getInstance();
    const eng::Size visible = director.getVisibleSize();
    const eng::Vec2 origin = director.getVisibleOrigin();

    if (eng::Node* bg = getChildByName("bg-main")) {
        bg->setAnchorPoint({0.5f, 0.5f});
        bg->setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2);
    }
    if (auto* version = dynamic_cast<eng::Label*>(getChildByName("versionText")))
        version->setString("Ver " + AppUtils::getVersionName());

    auto startText = eng::Label::create(kStartText, kStartTextFont, kStartTextSize);
    startText->setAnchorPoint({0.5f, 0.5f});
    startText->setPosition(origin.x + visible.width / 2, origin.y + kStartTextY);
    addChild(startText, 0, "start-text");

    // The whole screen is the start area; the other buttons sit in front of it.
    if (auto* start = dynamic_cast<eng::Button*>(getChildByName("start"))) {
        start->ignoreContentAdaptWithSize(false);
        start->setAnchorPoint({0.f, 0.f});
        start->setPosition(origin);
        start->setContentSize(visible);
        start->addClickEventListener([this](eng::Widget*) { onStart(); });
    }
    ScreenWidgets::onClick(getChildByName("settings"), [](eng::Widget*) {
        LayerManager::getInstance().pushLayer(ScreenRegistry::make(ScreenRegistry::kSettings));
    });
    ScreenWidgets::onClick(getChildByName("rate"), [this](eng::Widget*) {
        scheduleOnce("rate", kDelayedTap, [](float) { AppUtils::rate(true, true); });
    });
    if (eng::Node* more = getChildByName("moreapp")) more->setVisible(false);
    ScreenWidgets::onClick(getChildByName("quit"), [this](eng::Widget*) {
        scheduleOnce("quit", kDelayedTap, [this](float) { askToQuit(); });
    });
    if (eng::Node* shuriken = getChildByName("shuriken")) {
        shuriken->setAnchorPoint({0.5f, 0.5f});
        if (eng::Node* status = getChildByName("loading-status"))
            shuriken->setPositionY(shuriken->getPositionY() - status->getContentSize().height * status->getScaleY() / 2);
        shuriken->runAction(eng::RepeatForever::create(eng::RotateBy::create(1.f, kShurikenTurn)));
    }

    showOrHide(menuLoaded_);
    if (!menuLoaded_) {
        auto loading = LoadingLayer::create(LoadingType::MenuBackground, [this] { onMenuLoaded(); });
        if (loading) {
            addChild(loading, 0, kLoadingChild);
            updateLoadingBar(0.f);
            schedule(kUpdateBarKey, [this](float) {
                if (auto* l = dynamic_cast<LoadingLayer*>(getChildByName(kLoadingChild))) updateLoadingBar(l->getProgress());
            });
        }
    }
    showNotice(eng::KeyValueStore::getInstance().getRecoveryNotice());
    return true;
}

void MainLayer::onMenuLoaded() {
    menuLoaded_ = true;
    showOrHide(true);
    unschedule(kUpdateBarKey);
    if (eng::Node* loading = getChildByName(kLoadingChild)) removeChild(loading, true);
}

void MainLayer::onEnter() {
    BaseLayer::onEnter();
    if (SoundUtils::getLastMusic() != kMusic) SoundUtils::playMusic(kMusic, true);
}

void MainLayer::onBackPressed() {
    releaseButton("quit");
}

void MainLayer::showOrHide(bool show) {
    for (const char* name : kLoadingWidgets)
        if (eng::Node* node = getChildByName(name)) node->setVisible(!show);
    for (const char* name : kMenuWidgets)
        if (eng::Node* node = getChildByName(name)) {
            // Stopped first: a blink puts back the visibility it started with.
            if (std::string_view(name) == "start-text") node->stopAllActions();
            // No store page set: no rate button that would open nothing.
            const bool opensNothing = std::string_view(name) == "rate" && !AppUtils::hasStorePage();
            node->setVisible(show && !opensNothing);
        }
    if (show) {
        if (eng::Node* text = getChildByName("start-text"))
            text->runAction(eng::RepeatForever::create(eng::Blink::create(kBlinkTime, kBlinks)));
    }
}

void MainLayer::updateLoadingBar(float progress) {
    eng::Node* frame = getChildByName("loading-bar00");
    eng::Node* status = getChildByName("loading-status");
    if (!frame || !status || status->getContentSize().width <= 0.f) return;
    const float width = status->getContentSize().width;
    status->setScaleX(progress * (frame->getContentSize().width - kBarInset) / width);
    if (eng::Node* shuriken = getChildByName("shuriken"))
        shuriken->setPositionX(status->getPositionX() + width * status->getScaleX());
}

void MainLayer::onStart() {
    // Held: the zone map replaces this screen before the start is over.
    eng::RefPtr<MainLayer> self(this);
    SaveManager& save = SaveManager::getInstance();
    save.loadData(PlayerType::Kunoichi);
    ShopManager::getInstance().reload();
    // A store that could not be read is said once, over the first screen of the game,
    // and the player acknowledges it.
    const std::string notice = save.takeNotice();
    auto& layers = LayerManager::getInstance();
    layers.setLayer(SelectZoneLayer::create());
    if (!notice.empty()) layers.pushLayer(DialogLayer::create(notice, nullptr, nullptr, false));
}

void MainLayer::askToQuit() {
    LayerManager::getInstance().pushLayer(
        DialogLayer::create(kQuitQuestion, [] { eng::Director::getInstance().end(); }, [] {}, false));
    AppUtils::rate(false, false);
}

void MainLayer::showNotice(const std::string& notice) {
    if (notice.empty()) return;
    if (auto* shown = dynamic_cast<eng::Label*>(getChildByName(kNoticeName))) {
        shown->setString(shown->getString() + "\n" + notice);
        return;
    }
    auto label = eng::Label::create(notice, "", kNoticeFontSize);
    if (!label) return;
    const eng::Size visible = eng::Director::getInstance().getVisibleSize();
    label->setDimensions(visible.width - 2 * kNoticeMargin, 0);
    label->setHorizontalAlignment(eng::HAlign::Center);
    label->setTextColor(kNoticeColor);
    label->setAnchorPoint({0.5f, 0.f});
    label->setPosition({visible.width / 2, kNoticeMargin});
    addChild(label, kNoticeZ, kNoticeName);
}
