// ShopLayer: the shop. It shows the fighter's level, experience, gold and stats (the
// level's stats plus every bought power-up plus the worn costume), a scrolling grid of
// every power-up, where a tap selects one to read about, buy with gold or, while it is
// locked, unlock by watching a rewarded video, and a costume list (over a dark veil)
// to change the worn costume. The fighter stands on the right in the worn costume.
//
// Every purchase, unlock and costume change is saved before the screen shows it.
// Opened from the zone map (_backLayer 0) or the level map (1), as the only screen,
// and back leads to a new one of those; or pushed over a result screen (2), and back
// pops it. With the costume list open, the back key closes the list.
// Layout "Shop" (widgets below), pictures from the sheet "shop.plist". Main thread only.
#pragma once

#include <string>

#include "app/base_layer.h"
#include "screens/shop_entry.h"

namespace eng {
class ListView;
}

class ShopLayer : public BaseLayer, public ShopBackLayer {
public:
    static constexpr const char* kSheet = "shop.plist";
    static constexpr const char* kMusic = "bgm10.mp3";
    static constexpr const char* kListName = "LV_ITEM_LIST";
    static constexpr const char* kBlurName = "BLUR_LAYER";
    static constexpr const char* kPlayerName = "NODE_PLAYER";
    static constexpr const char* kEffectName = "NODE_EFFECT";
    static constexpr const char* kLockedText = "Unlock by playing";
    static constexpr int kMaxPlayerLevel = 15;

    // The power-up grid.
    static constexpr float kListWidth = 700.f, kListHeight = 360.f; // points
    static constexpr float kListX = 125.f, kListTop = 590.f;         // its top-left corner, y up
    static constexpr float kRowHeight = 112.f;
    static constexpr int kItemsPerRow = 5;
    static constexpr float kItemStep = 142.f;                        // points between items in a row

    // The costume list, inside "costume-list-bg".
    static constexpr float kCostumeRowStep = 44.f;
    static constexpr float kCostumeFirstRowGap = 5.f;                // below the list's top
    static constexpr float kCostumeRowMiddle = -22.f;                // the row's items, below its top
    static constexpr float kCostumeIconX = 10.f, kCostumeTextX = 55.f, kCostumeButtonX = 300.f;
    static constexpr float kCostumeTextSize = 26.f;
    static constexpr const char* kCostumeFont = "HoboStd.otf";
    static constexpr std::uint8_t kDimmedTextAlpha = 128;

    // The fighter preview.
    static constexpr float kPreviewX = 1080.f;
    static constexpr float kPreviewY = 130.f;                        // at a visible height of 720
    static constexpr float kEffectAbove = 80.f;
    static constexpr float kMaxLevelBlink = 0.2f;                    // s per toggle of the max marks

    // Draw order: the veil over the whole layout, the preview, the costume list and its
    // button over the veil.
    static constexpr int kBlurZ = 10;
    static constexpr int kPreviewZ = 10;
    static constexpr int kCostumeListZ = 11;
    static constexpr int kChangeCostumeZ = 12;

    static eng::RefPtr<ShopLayer> create();

    std::string getSceneName() const override { return "Shop"; }
    bool isPopup() const override { return false; }
    // 0: a new zone map; 1: a new level map; otherwise none (back pops the shop).
    eng::RefPtr<BaseLayer> getBackLayer() override;
    // Closes the costume list while it is open, else the usual back.
    void onBackPressed() override;
    // The shop's music, then the stats and the grid from the saved progress.
    void onEnter() override;

    void initItemlist();
    // Selects a power-up: its highlight shows (the previous one's hides) and the
    // description panel tells about it and offers what can be done with it.
    void onItemClicked(int id, eng::Node* highlight);
    // Unlocked items lose their lock, bought ones show their mark (never the reverse).
    void refreshItemList();
    void refreshPlayerStats();
    // Shows the four differences next to the stats: "+5", "-5", or nothing for 0.
    void addBonusValues(int hp, int atk, int def, int speed);
    void initCostumeList();
    // Opens the costume list, or closes it (the selected power-up shows again).
    void onChangeCostumeClicked();
    // Wears costume id (saved first), dresses the preview and shows the new stats.
    void equipCostume(int id);

    int getSelectedPowerUpId() const { return selectedId_; }
    bool isCostumeListOpen() const;
    // The grid item (the stack of its five pictures) of a power-up; null if none.
    eng::Node* getItemNode(int id) const;
    // The costume list row of costume id while the list is open; null otherwise.
    eng::Node* getCostumeRow(int id) const;

protected:
    ShopLayer() = default;
    ~ShopLayer() override;
    bool init() override;
    template <class T, class... Args>
    friend eng::RefPtr<T> eng::create(Args&&... args);

private:
    void showLevel();
    void addBlurLayer();
    void addPreview();
    void buySelected();
    void unlockSelectedByVideo();
    void onCostumeRowClicked(eng::Node* row);

    eng::ListView* list_ = nullptr;       // a child
    eng::Node* highlight_ = nullptr;      // the selected item's highlight, in the grid
    eng::Node* selectedRow_ = nullptr;    // in the costume list while it is open
    int selectedId_ = 0;
};
