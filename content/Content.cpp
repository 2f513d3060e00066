#include "content/Content.hpp"

#include "content/bikes/Bikes.hpp"
#include "content/garage/GarageStandIn.hpp"
#include "content/modes/ModeScenes.hpp"
#include "content/ride/Ride.hpp"
#include "content/showcase/Showcase.hpp"
#include "engine/app/Runtime.hpp"

namespace content {

void registerContent(engine::Runtime& runtime) {
    runtime.scenes().add(0, "garage", buildGarageStandIn);
    registerRideScenes(runtime);
    registerBikes(runtime.templates());
    // The mode rides: city 9, drag 10, blocks 11, lava 12, wheelie challenge 13, survival 14.
    modes::registerModeScenes(runtime);
    // The renderer's test stage; `wheelie --scene showcase` opens it.
    runtime.scenes().add(50, "showcase", buildShowcase);
}

} // namespace content
