#include "content/Content.hpp"

#include "content/showcase/Showcase.hpp"
#include "engine/app/Runtime.hpp"

namespace content {

void registerContent(engine::Runtime& runtime) {
    // The showcase is the start scene until the garage, whose place is index 0, is built.
    runtime.scenes().add(0, "showcase", buildShowcase);
}

} // namespace content
