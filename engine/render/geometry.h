// The drawing layer speaks the scene graph's plain value types (header-only use:
// the render module does not link against the scene graph).
#pragma once

#include "engine/scene/affine.h"
#include "engine/scene/geometry.h"
