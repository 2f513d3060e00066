#include <gtest/gtest.h>

#include "engine/app/Harness.hpp"

using namespace engine;

namespace {
struct Marker : Behaviour {};
} // namespace

// A component queued for destruction whose object goes in the same frame is simply gone with it.
TEST(SceneDestroy, AComponentAndItsObjectInOneFrame) {
    Harness h;
    SceneObject* o = h.scene().createObject("doomed");
    auto* c = o->addComponent<Marker>();
    h.scene().destroy(c);
    h.scene().destroy(o);
    h.frames(1);
    EXPECT_EQ(h.scene().find("doomed"), nullptr);
}
