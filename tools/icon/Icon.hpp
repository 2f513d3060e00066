#pragma once
// The game's icon drawn from the shapes of data/org.wheelie.Wheelie.svg, at any size, so the
// desktop's fixed-size icon folders get sharp pictures without an SVG renderer at build time.
#include "engine/core/Image.hpp"

namespace wheelieicon {

// A size x size picture; outside the rounded tile it is transparent.
engine::Image drawIcon(int size);

} // namespace wheelieicon
