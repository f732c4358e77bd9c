// The production sources of SoundUtils, kept apart so that code using SoundUtils
// with its own sources (tests) does not need the store and the task pool linked.
#include "app/sound_utils.h"

#include "engine/core/kv_store.h"
#include "engine/core/task_pool.h"

void SoundUtils::installDefaultSources() {
    setSettingReader([](const std::string& key) { return eng::KeyValueStore::getInstance().getBool(key, true); });
    setTaskRunner([](std::function<void()> work, std::function<void()> onDone) {
        eng::TaskPool::getInstance().enqueue(std::move(work), std::move(onDone));
    });
}
