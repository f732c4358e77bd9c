#include "screens/screen_makers.h"

#include "screens/rate_dialog_layer.h"
#include "screens/screen_registry.h"
#include "screens/settings_layer.h"
#include "screens/shop_layer.h"

void ScreenMakers::registerAll() {
    ScreenRegistry::setMaker(ScreenRegistry::kShop, [] { return eng::RefPtr<BaseLayer>(ShopLayer::create()); });
    ScreenRegistry::setMaker(ScreenRegistry::kSettings, [] { return eng::RefPtr<BaseLayer>(SettingsLayer::create()); });
    ScreenRegistry::setMaker(ScreenRegistry::kRateDialog,
                             [] { return eng::RefPtr<BaseLayer>(RateDialogLayer::create()); });
}
