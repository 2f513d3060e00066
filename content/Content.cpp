#include "content/Content.hpp"

#include "content/bicycle/Bicycle.hpp"
#include "content/bikemodels/Bikes.hpp"
#include "content/endless/Endless.hpp"
#include "content/garage/Garage.hpp"
#include "content/modes/ModeScenes.hpp"
#include "content/race/Race.hpp"
#include "content/ride/Ride.hpp"
#include "content/showcase/Showcase.hpp"
#include "engine/app/Runtime.hpp"

namespace content {

void registerContent(engine::Runtime& runtime) {
    registerGarage(runtime);
    registerRideScenes(runtime);
    registerBikes(runtime.templates());
    // The bicycle scenes 15 "bicycle" and 16 "bicycle2", the bicycles and the test-drive bike.
    registerBicycleContent(runtime);
    // The mode rides: city 9, drag 10, blocks 11, lava 12, wheelie challenge 13, survival 14.
    modes::registerModeScenes(runtime);
    // The endless run 21 "endless_run": the road built ahead, its traffic, the ghost and the record.
    endless::registerEndless(runtime);
    // The online race: the lobby 22 and the tracks 6, 7 and 8.
    registerRaceContent(runtime);
    // The renderer's test stage; `wheelie --scene showcase` opens it.
    runtime.scenes().add(50, "showcase", buildShowcase);
}

} // namespace content
