#include "screens/shop_entry.h"

#include "app/base_layer.h"
#include "app/layer_manager.h"
#include "screens/screen_registry.h"

void ShopEntry::open(int backLayer) {
    ShopBackLayer::_backLayer = backLayer;
    eng::RefPtr<BaseLayer> shop = ScreenRegistry::make(ScreenRegistry::kShop);
    if (backLayer == ShopBackLayer::kResultScreen) LayerManager::getInstance().pushLayer(shop);
    else LayerManager::getInstance().setLayer(shop);
}
