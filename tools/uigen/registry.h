// What uigen makes, gathered from every recipe file of this folder: each file
// registers its layouts and its pictures with a static Registration, so adding a
// screen touches only its own file.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/value.h"

namespace uigen {

struct Output; // where pictures and sheets are written

struct SceneRecipe {
    int order;                         // position in scenes.plist (ascending); ties by name
    std::string name;                  // the layout's "name"
    std::function<eng::ValueMap()> build; // the whole scene dictionary
};

struct PictureRecipe {
    std::string name;                       // for --only and error messages
    std::function<bool(Output&)> write;     // writes its files; false on failure
};

std::vector<SceneRecipe>& sceneRecipes();
std::vector<PictureRecipe>& pictureRecipes();

struct Registration {
    Registration(SceneRecipe s) { sceneRecipes().push_back(std::move(s)); }
    Registration(PictureRecipe p) { pictureRecipes().push_back(std::move(p)); }
};

} // namespace uigen
