// The first screen as the player meets it: starting loads the saved progress, and what
// went wrong with the store is said on screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/base_layer.h"
#include "app/layer_manager.h"
#include "data/save_manager.h"
#include "engine/core/kv_store.h"
#include "engine/ui/label.h"
#include "test_support/headless_harness.h"

namespace {

using test_support::HarnessOptions;
using test_support::HeadlessHarness;

constexpr eng::Vec2 kAnywhere{640, 360}; // the start area covers the whole screen

std::vector<std::string> notices() {
    std::vector<std::string> out;
    BaseLayer* top = LayerManager::getInstance().getTopLayer();
    if (!top) return out;
    for (const auto& child : top->getChildren()) {
        auto* label = dynamic_cast<eng::Label*>(child.get());
        if (label && child->getName() == "store-notice") out.push_back(label->getString());
    }
    return out;
}

TEST(PlaceholderLayer, AStoreThatCannotBeReadIsToldOnceAndKeepsTheSave) {
    HarnessOptions o;
    o.launch = true;
    HeadlessHarness h(o);
    ASSERT_TRUE(h.isReady()) << h.getError();
    SaveManager::getInstance().resetForTests();
    auto& store = eng::KeyValueStore::getInstance();
    const eng::Bytes good(10 * SaveManager::kRecordSize, 'g');
    ASSERT_TRUE(store.setBytes("KEY_KUNOICHI_DATA", good));
    h.stepFrames(1);
    EXPECT_TRUE(notices().empty());

    store.failReadsForTests(true);
    h.tap(kAnywhere);
    EXPECT_EQ(notices(), std::vector<std::string>{"Progress cannot be saved on this device."});
    h.tap(kAnywhere);
    EXPECT_EQ(notices().size(), 1u) << "told once";

    store.failReadsForTests(false);
    EXPECT_EQ(store.getBytes("KEY_KUNOICHI_DATA"), good);
    EXPECT_FALSE(store.has("KEY_SAVE_CODE"));
    SaveManager::getInstance().resetForTests();
}

} // namespace
