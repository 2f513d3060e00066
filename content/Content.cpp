#include "content/Content.hpp"

#include "content/bicycle/Bicycle.hpp"
#include "content/bikes/Bikes.hpp"
#include "content/garage/Garage.hpp"
#include "content/ride/Ride.hpp"
#include "content/showcase/Showcase.hpp"
#include "engine/app/Runtime.hpp"

namespace content {

void registerContent(engine::Runtime& runtime) {
    registerGarage(runtime);
    registerRideScenes(runtime);
    registerBikes(runtime.templates());
    // The bicycle scenes 9 "bicycle" and 10 "bicycle2", the bicycles and the test-drive bike.
    registerBicycleContent(runtime);
    // The renderer's test stage; `wheelie --scene showcase` opens it.
    runtime.scenes().add(50, "showcase", buildShowcase);
}

} // namespace content
