#include "fight/control_bindings.h"

#include <cstdio>
#include <set>

#include "engine/core/kv_store.h"
#include "engine/scene/input.h"
#include "engine/scene/key_names.h"

namespace {

namespace Key = eng::KeyCode;

constexpr std::string_view kActionNames[kBoundActionCount] = {
    "left", "right", "jump", "attack", "special", "skill1", "skill2", "skill3", "skill4", "pause"};

constexpr std::array<int, kBoundActionCount> kDefaultKeys = {
    Key::Left, Key::Right, Key::A, Key::S, Key::W, Key::Q, Key::E, Key::D, Key::F, Key::Escape};
constexpr std::array<int, kBoundActionCount> kDefaultPads = {
    Key::PadDpadLeft,      Key::PadDpadRight,     Key::PadSouth,        Key::PadWest,  Key::PadNorth,
    Key::PadEast,          Key::PadLeftShoulder,  Key::PadRightShoulder, Key::PadRightTrigger, Key::PadStart};

constexpr char kEntrySeparator = ';';
constexpr char kDeviceSeparator = '/';

bool isReservedForPause(int code) { return code == Key::Escape || code == Key::PadStart; }

// Codes no binding takes: the training view and full screen keys, and the stick's
// sides, which always walk.
bool isFixed(int code) {
    return code == Key::F3 || code == Key::F11 || code == Key::PadStickLeft || code == Key::PadStickRight;
}

bool isBindable(BoundAction action, int code) {
    if (code == Key::None || eng::getKeyName(code).empty() || isFixed(code)) return false;
    return action == BoundAction::Pause || !isReservedForPause(code);
}

std::optional<BoundAction> findActionByName(std::string_view name) {
    for (int i = 0; i < kBoundActionCount; ++i)
        if (kActionNames[i] == name) return static_cast<BoundAction>(i);
    return std::nullopt;
}

ControlBindings& active() {
    static ControlBindings bindings = ControlBindings::getDefaults();
    return bindings;
}

bool hasDuplicates(const std::array<int, kBoundActionCount>& codes) {
    std::set<int> seen;
    for (int c : codes)
        if (!seen.insert(c).second) return true;
    return false;
}

} // namespace

std::string_view getBoundActionName(BoundAction action) { return kActionNames[static_cast<int>(action)]; }

std::optional<FightControl> getFightControl(BoundAction action) {
    if (action == BoundAction::Pause) return std::nullopt;
    // Left .. Skill4 are in the same order in both.
    return static_cast<FightControl>(static_cast<int>(action));
}

ControlBindings ControlBindings::getDefaults() {
    ControlBindings b;
    b.keys_ = kDefaultKeys;
    b.pads_ = kDefaultPads;
    return b;
}

int ControlBindings::getCode(BoundAction action, BindingDevice device) const {
    const int i = static_cast<int>(action);
    return device == BindingDevice::Pad ? pads_[i] : keys_[i];
}

std::optional<BoundAction> ControlBindings::findAction(int code) const {
    if (isReservedForPause(code)) return BoundAction::Pause;
    const auto& codes = Key::isPad(code) ? pads_ : keys_;
    for (int i = 0; i < kBoundActionCount; ++i)
        if (codes[i] == code) return static_cast<BoundAction>(i);
    return std::nullopt;
}

BindRefusal ControlBindings::checkBind(BoundAction action, int code) const {
    if (code == Key::None || eng::getKeyName(code).empty()) return BindRefusal::UnknownCode;
    if (isFixed(code)) return BindRefusal::Fixed;
    if (!isBindable(action, code)) return BindRefusal::ReservedForPause;
    const auto& codes = Key::isPad(code) ? pads_ : keys_;
    const int i = static_cast<int>(action);
    for (int j = 0; j < kBoundActionCount; ++j) {
        if (j != i && codes[j] == code && !isBindable(static_cast<BoundAction>(j), codes[i]))
            return BindRefusal::SwapTakesPause;
    }
    return BindRefusal::None;
}

bool ControlBindings::bind(BoundAction action, int code) {
    if (checkBind(action, code) != BindRefusal::None) return false;
    auto& codes = Key::isPad(code) ? pads_ : keys_;
    const int i = static_cast<int>(action);
    const int previous = codes[i];
    // An action that had the code takes action's previous one, so nothing is left unbound.
    for (int j = 0; j < kBoundActionCount; ++j)
        if (j != i && codes[j] == code) codes[j] = previous;
    codes[i] = code;
    return true;
}

void ControlBindings::resetToDefaults() { *this = getDefaults(); }

std::string ControlBindings::toText() const {
    std::string text;
    for (int i = 0; i < kBoundActionCount; ++i) {
        if (i) text += kEntrySeparator;
        text += kActionNames[i];
        text += '=';
        text += eng::getKeyName(keys_[i]);
        text += kDeviceSeparator;
        text += eng::getKeyName(pads_[i]);
    }
    return text;
}

void ControlBindings::readText(std::string_view text, std::string* problems) {
    const auto tell = [problems](const std::string& line) {
        if (problems) *problems += line + "\n";
    };
    const ControlBindings defaults = getDefaults();
    ControlBindings read = *this;
    while (!text.empty()) {
        const std::size_t end = text.find(kEntrySeparator);
        const std::string_view entry = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (entry.empty()) continue;
        const std::size_t eq = entry.find('=');
        const std::size_t slash = entry.find(kDeviceSeparator, eq == std::string_view::npos ? 0 : eq);
        const std::optional<BoundAction> action =
            eq == std::string_view::npos ? std::nullopt : findActionByName(entry.substr(0, eq));
        if (!action || slash == std::string_view::npos) {
            tell("'" + std::string(entry) + "' is not an action=key/button entry; ignored");
            continue;
        }
        const int i = static_cast<int>(*action);
        const std::string_view names[2] = {entry.substr(eq + 1, slash - eq - 1), entry.substr(slash + 1)};
        for (const bool pad : {false, true}) {
            const std::string_view name = names[pad ? 1 : 0];
            const int code = eng::findKeyCode(name);
            auto& codes = pad ? read.pads_ : read.keys_;
            const auto& fallback = pad ? defaults.pads_ : defaults.keys_;
            if (isBindable(*action, code) && Key::isPad(code) == pad) {
                codes[i] = code;
            } else {
                codes[i] = fallback[i];
                tell(std::string(kActionNames[i]) + ": no " + (pad ? "pad button" : "key") + " named '" +
                     std::string(name) + "'; using " + std::string(eng::getKeyName(fallback[i])));
            }
        }
    }
    if (hasDuplicates(read.keys_)) {
        tell("two actions share a key; using the default keys");
        read.keys_ = defaults.keys_;
    }
    if (hasDuplicates(read.pads_)) {
        tell("two actions share a pad button; using the default buttons");
        read.pads_ = defaults.pads_;
    }
    *this = read;
}

ControlBindings ControlBindings::loadSaved() {
    ControlBindings bindings = getDefaults();
    auto& store = eng::KeyValueStore::getInstance();
    if (!store.has(kKeyBindings)) return bindings;
    std::string problems;
    bindings.readText(store.getString(kKeyBindings), &problems);
    // Each fight reads the bindings; a fault is told once per run.
    static std::set<std::string> told;
    if (!problems.empty() && told.insert(problems).second) {
        std::size_t start = 0;
        while (start < problems.size()) {
            const std::size_t nl = problems.find('\n', start);
            std::fprintf(stderr, "kunoichi: the saved %s: %s\n", kKeyBindings,
                         problems.substr(start, nl - start).c_str());
            start = nl + 1;
        }
    }
    return bindings;
}

bool ControlBindings::save() const { return eng::KeyValueStore::getInstance().setString(kKeyBindings, toText()); }

const ControlBindings& ControlBindings::getActive() { return active(); }
void ControlBindings::setActive(const ControlBindings& bindings) { active() = bindings; }
void ControlBindings::applySaved() { active() = loadSaved(); }
