#include "app/ui_manager.h"
#include "app/warning.h"

#include <cstdio>

#include "app/uie_button.h"
#include "app/uie_image.h"
#include "app/uie_text.h"
#include "app/utils.h"
#include "engine/core/file_utils.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/scene/director.h"
#include "engine/scene/node.h"

namespace {

std::unique_ptr<UIElement> makeElement(int type) {
    switch (type) {
    case UIElement::kImage:
    case UIElement::kImageAlias: return std::make_unique<UIEImage>();
    case UIElement::kButton: return std::make_unique<UIEButton>();
    case UIElement::kText: return std::make_unique<UIEText>();
    default: return nullptr;
    }
}

// "type" must be an integer (or integer text); a word would silently read as an image.
bool readType(const eng::Value& v, int& type, std::string& why) {
    bool numeric = v.isNumber() || v.getType() == eng::Value::Type::Bool;
    if (v.getType() == eng::Value::Type::String) {
        const std::string& s = v.asString();
        numeric = !s.empty() && s.find_first_not_of("0123456789-+") == std::string::npos;
    }
    type = v.asInt();
    if (numeric && type >= UIElement::kImage && type <= UIElement::kText) return true;
    why = "key 'type' is \"" + v.asString() + "\", expected 0 to 3";
    return false;
}

bool readScene(const eng::Value& item, std::size_t index, UIScene& scene, std::string& why) {
    const std::string where = "scene " + std::to_string(index);
    if (item.getType() != eng::Value::Type::Map) {
        why = where + ": is " + eng::Value::typeName(item.getType()) + ", expected a dictionary";
        return false;
    }
    const eng::ValueMap& dict = item.asMap();
    std::string err;
    if (!requireKey(dict, "name", &err)) {
        why = where + ": " + err;
        return false;
    }
    scene.name = dict.at("name").asString();
    const std::string named = "scene '" + scene.name + "'";
    if (!requireKey(dict, "elements", &err)) {
        why = named + ": " + err;
        return false;
    }
    const eng::Value& elements = dict.at("elements");
    if (elements.getType() != eng::Value::Type::Vector) {
        why = named + ": key 'elements' is " + eng::Value::typeName(elements.getType()) + ", expected an array";
        return false;
    }
    scene.plistName = Utils::getString(dict, "plistName", "");

    const eng::ValueVector& list = elements.asVector();
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string at = named + ": elements[" + std::to_string(i) + "]: ";
        if (list[i].getType() != eng::Value::Type::Map) {
            why = at + "is " + eng::Value::typeName(list[i].getType()) + ", expected a dictionary";
            return false;
        }
        const eng::ValueMap& e = list[i].asMap();
        int type = 0;
        if (!requireKey(e, "type", &err) || !readType(e.at("type"), type, err)) {
            why = at + err;
            return false;
        }
        auto element = makeElement(type);
        if (!element->load(e, &err)) {
            why = at + err;
            return false;
        }
        scene.elements.push_back(std::move(element));
    }
    return true;
}

} // namespace

UIManager& UIManager::getInstance() {
    static UIManager instance;
    return instance;
}

bool UIManager::load(std::string* error) {
    if (loaded_) return true;
    std::string readError;
    auto root = eng::FileUtils::getInstance().readPlist(kFileName, &readError);
    if (!root) {
        if (error) *error = readError;
        return false;
    }
    if (root->getType() != eng::Value::Type::Vector) {
        if (error) *error = std::string(kFileName) + ": root is " + eng::Value::typeName(root->getType()) + ", expected an array";
        return false;
    }
    // Build everything aside first so a broken file leaves no half-read layouts.
    std::vector<std::unique_ptr<UIScene>> scenes;
    const eng::ValueVector& items = root->asVector();
    for (std::size_t i = 0; i < items.size(); ++i) {
        auto scene = std::make_unique<UIScene>();
        std::string why;
        if (!readScene(items[i], i, *scene, why)) {
            if (error) *error = std::string(kFileName) + ": " + why;
            return false;
        }
        scenes.push_back(std::move(scene));
    }
    scenes_ = std::move(scenes);
    loaded_ = true;
    return true;
}

void UIManager::unload() {
    scenes_.clear();
    reportedMissing_.clear();
    loaded_ = false;
}

const UIScene* UIManager::getScene(const std::string& name) const {
    for (const auto& scene : scenes_)
        if (scene->name == name) return scene.get();
    return nullptr;
}

void UIManager::loadScene(const std::string& name, eng::Node* parent) const {
    if (!parent || !loaded_) return;
    const UIScene* scene = getScene(name);
    if (!scene) {
        // The screen still opens, empty; a typo in a layout name must not pass unseen,
        // but a screen made again and again says it only the first time.
        if (reportedMissing_.insert(name).second)
            warn(kFileName, "", "no layout named \"" + name + "\"; the screen has no layout widgets");
        return;
    }

    const float visibleHeight = eng::Director::getInstance().getVisibleSize().height;
    auto& frames = eng::SpriteFrameCache::getInstance();
    const std::string sheet = scene->plistName.empty() ? std::string() : scene->plistName + ".plist";
    // A broken sheet is reported by the cache; the widgets then fall back to files.
    if (!sheet.empty()) frames.addSpriteFramesWithFile(sheet);

    for (const auto& element : scene->elements) {
        eng::RefPtr<eng::Node> node = element->getNode();
        if (!node) continue;
        node->setAnchorPoint(element->getAnchorPoint());
        node->setPosition(element->getPosition());
        node->setScale(element->getScale());
        const UIElement::HeightFit fit = element->fitToHeight(visibleHeight, node->getContentSize().height);
        node->setScaleY(fit.scaleY);
        node->setPositionY(fit.y);
        parent->addChild(node, element->getZOrder(), element->getName());
    }

    if (!sheet.empty()) frames.removeSpriteFramesFromFile(sheet);
}
