/*
 * Enters a joint in the physics world when its object becomes active and takes it out on
 * deactivation or destruction; removal and refresh do nothing while world_ is null.
 */
#include "engine/physics/Joint.hpp"

#include "engine/physics/PhysicsWorld.hpp"
#include "engine/scene/SceneObject.hpp"

namespace engine {

Joint::~Joint() {
    if (world_) world_->remove(*this);
}

void Joint::onCreated() {
    if (object().activeInHierarchy()) physics().add(*this);
}
void Joint::onObjectActivated() { physics().add(*this); }
void Joint::onObjectDeactivated() {
    if (world_) world_->remove(*this);
}
void Joint::onComponentDestroy() {
    if (world_) world_->remove(*this);
}

void Joint::refresh() {
    if (world_) world_->markDirty();
}

} // namespace engine
