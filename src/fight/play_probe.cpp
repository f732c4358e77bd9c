#include "fight/play_probe.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>

#include "app/layer_manager.h"
#include "enemies/boss.h"
#include "enemies/enemy.h"
#include "engine/scene/director.h"
#include "engine/ui/widget.h"
#include "fight/game_layer.h"
#include "fighters/player.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

namespace {

constexpr float kProbeInterval = 0.1f; // seconds: fast enough to steer by, cheap to write

void appendQuoted(std::string& out, const std::string& text) {
    out += '"';
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
            out += escaped;
        } else {
            out += c;
        }
    }
    out += '"';
}

void appendNumber(std::string& out, double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", std::isfinite(v) ? v : 0.0);
    out += text;
}

// Every named widget that takes taps and is shown, with its box on the frame.
void appendWidgets(std::string& out, const eng::Node& node, bool& first) {
    for (const auto& child : node.getChildren()) {
        if (!child->isVisible()) continue;
        const auto* widget = dynamic_cast<const eng::Widget*>(child.get());
        if (widget && widget->isTouchEnabled() && !widget->getName().empty()) {
            const eng::Rect box = widget->getBoundingBox();
            const eng::Node* parent = widget->getParent();
            auto toFrame = [&](float x, float y) {
                const eng::Vec2 world = parent->convertToWorldSpace({x, y});
                return eng::Director::getInstance().getViewFit().convertDesignToFrame(world);
            };
            const eng::Vec2 a = toFrame(box.getMinX(), box.getMaxY()); // top-left on the frame
            const eng::Vec2 b = toFrame(box.getMaxX(), box.getMinY());
            out += first ? "" : ",";
            first = false;
            out += "{\"name\":";
            appendQuoted(out, widget->getName());
            out += ",\"x\":";
            appendNumber(out, std::min(a.x, b.x));
            out += ",\"y\":";
            appendNumber(out, std::min(a.y, b.y));
            out += ",\"w\":";
            appendNumber(out, std::fabs(b.x - a.x));
            out += ",\"h\":";
            appendNumber(out, std::fabs(b.y - a.y));
            out += '}';
        }
        appendWidgets(out, *child, first);
    }
}

// The enemy (or boss) nearest to her among those on the field, as the fight's own
// tests pick a target; and the hit points left to all of those.
const Character* nearestFoe(const GameLayer& fight, const Player& player, int* foesHp) {
    const Character* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    *foesHp = 0;
    auto consider = [&](const Character* c) {
        *foesHp += c->getCurrentHp();
        const float d = std::fabs(c->getPositionX() - player.getPositionX());
        if (d < bestDistance) {
            best = c;
            bestDistance = d;
        }
    };
    if (const Boss* boss = fight.getBoss(); boss && boss->getCurrentHp() > 0 && boss->hasEntered()) consider(boss);
    if (const eng::Node* enemies = fight.getEnemyContainer()) {
        for (const auto& child : enemies->getChildren()) {
            const auto* e = dynamic_cast<const Enemy*>(child.get());
            if (e && e->getCurrentHp() > 0 && e->hasStarted() && e->hasEntered()) consider(e);
        }
    }
    return best;
}

void appendFight(std::string& out, const GameLayer& fight) {
    const Player* player = fight.getPlayer();
    if (!player) {
        out += "null";
        return;
    }
    out += "{\"frame\":" + std::to_string(fight.getFrameCount());
    out += ",\"hp\":" + std::to_string(player->getCurrentHp());
    out += ",\"hpMax\":" + std::to_string(player->getMaxHp());
    out += ",\"x\":";
    appendNumber(out, player->getPositionX());
    out += ",\"facingRight\":";
    out += player->isFacingRight() ? "true" : "false";
    out += ",\"targetDx\":";
    int foesHp = 0;
    if (const Character* foe = nearestFoe(fight, *player, &foesHp)) {
        appendNumber(out, foe->getPositionX() - player->getPositionX());
    } else {
        out += "null";
    }
    // Only her blows lower it (newcomers raise it): a driver sees a blow land.
    out += ",\"foesHp\":" + std::to_string(foesHp);
    // Which move control is held, so a driver can see one finger keep it down while
    // another taps.
    out += ",\"moveHeld\":";
    out += fight.isLeftHeld() ? "\"left\"" : fight.isRightHeld() ? "\"right\"" : "null";
    // The attack she is in (0: none), so a driver sees a press take effect.
    out += ",\"attack\":" + std::to_string(static_cast<int>(player->getCurrentAttack()));
    out += ",\"rage\":";
    appendNumber(out, player->getRage());
    out += ",\"skillsReady\":[";
    for (int i = 0; i < GameLayer::kSkillCount; ++i) out += std::string(i ? "," : "") + (fight.isSkillReady(i) ? "true" : "false");
    out += "],\"kills\":" + std::to_string(fight.getKills());
    out += ",\"enemiesRemaining\":" + std::to_string(fight.getEnemiesRemaining());
    out += ",\"bossEntering\":";
    out += fight.isIntroPlaying() ? "true" : "false";
    out += ",\"over\":";
    out += fight.isGameOver() ? "true" : "false";
    out += '}';
}

} // namespace

std::string describePlay() {
    const eng::Director& director = eng::Director::getInstance();
    std::string out = "{\"step\":" + std::to_string(director.getStepCount());
    // Frames drawn so far: a screen named here is on the display once a later probe
    // counts a frame more than the first probe that named it.
    out += ",\"drawn\":" + std::to_string(director.getDrawnFrameCount());
    const eng::Size frame = director.getFrameSize();
    out += ",\"frameWidth\":";
    appendNumber(out, frame.width);
    out += ",\"frameHeight\":";
    appendNumber(out, frame.height);
    BaseLayer* top = LayerManager::getInstance().getTopLayer();
    out += ",\"screen\":";
    appendQuoted(out, top ? top->getSceneName() : "");
    out += ",\"widgets\":[";
    bool first = true;
    if (top) appendWidgets(out, *top, first);
    out += "],\"fight\":";
    // The fight under a popup (pause, revive) is still described: the popup is on top.
    const GameLayer* fight = nullptr;
    for (BaseLayer* layer : LayerManager::getInstance().getLayers())
        if (auto* g = dynamic_cast<const GameLayer*>(layer)) fight = g;
    if (fight) {
        appendFight(out, *fight);
    } else {
        out += "null";
    }
    out += '}';
    return out;
}

bool startPlayProbe(const std::string& path, std::string* error) {
    namespace fs = std::filesystem;
    const std::string scratch = path + ".tmp";
    {
        std::ofstream test(scratch, std::ios::trunc);
        if (!test) {
            if (error) *error = "cannot write the probe file " + scratch;
            return false;
        }
    }
    eng::Director::getInstance().getScheduler().schedule(
        nullptr, "playProbe",
        [path, scratch](float) {
            {
                std::ofstream out(scratch, std::ios::trunc);
                out << describePlay() << '\n';
                if (!out) return; // a full disk skips a beat; the next write tries again
            }
            std::error_code ec;
            fs::rename(scratch, path, ec);
        },
        kProbeInterval);
    return true;
}

#ifdef __EMSCRIPTEN__
// The page's driver (and its tests) read the game through this; the text stays valid
// until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* kunoichi_probe() {
    static std::string text;
    text = describePlay();
    return text.c_str();
}
#endif
