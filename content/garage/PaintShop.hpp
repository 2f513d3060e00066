#pragma once
// The paint shop's special paints, shared by the garage and every ride that spawns a bike.
#include <vector>

#include "engine/render/Material.hpp"

namespace content {

struct SpecialPaint {
    const char* name;
    engine::Color color;
};
// Paint number n is entry n - 1.
const std::vector<SpecialPaint>& specialPaintTable();
// Fresh materials of the table, one per paint, named "specialpaint" + n.
std::vector<engine::MaterialPtr> specialPaints();

} // namespace content
