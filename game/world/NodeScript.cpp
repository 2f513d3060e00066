/*
 * Keeps a route's node list and the links between neighbouring nodes in step as nodes come and go.
 * A starting node that its vehicle doesn't list yet links itself to its neighbours and has the
 * list refilled from the parent's children. A destroyed node leaves the vehicle's lists and joins
 * its two neighbours to each other.
 */
#include "game/world/NodeScript.hpp"

#include <algorithm>

#include "engine/scene/SceneObject.hpp"
#include "game/world/CarPath.hpp"

namespace game {

using namespace engine;

namespace {

NodeScript* scriptOf(SceneObject* o) { return o && !o->destroyed() ? o->getComponent<NodeScript>() : nullptr; }

} // namespace

void NodeScript::start() {
    ThisNodeClass = {&object(), Speed};
    CarPath* path = Car && !Car->destroyed() ? Car->getComponent<CarPath>() : nullptr;
    if (!path || std::find(path->Nodes.begin(), path->Nodes.end(), &object()) != path->Nodes.end()) return;
    if (NodeScript* after = scriptOf(AftNode); after && after->BefNode != &object()) after->BefNode = &object();
    if (NodeScript* before = scriptOf(BefNode); before && before->AftNode != &object()) before->AftNode = &object();
    // The refill takes the children in order, so a node's place among its siblings sets its index
    // in Nodes.
    if (path->NodeParent) {
        path->Nodes.clear();
        for (Transform* c : path->NodeParent->transform().children()) path->Nodes.push_back(&c->object());
    }
}

void NodeScript::onDestroy() {
    CarPath* path = Car && !Car->destroyed() ? Car->getComponent<CarPath>() : nullptr;
    if (path) {
        std::erase(path->Nodes, &object());
        std::erase_if(path->NodesProperties, [this](const NodeListClass& c) { return c.Node == &object(); });
    }
    // With A, B, C in a row, destroying B leaves A.AftNode as C and C.BefNode as A; at an end of
    // the route the one neighbour gets null.
    if (NodeScript* before = scriptOf(BefNode)) before->AftNode = AftNode;
    if (NodeScript* after = scriptOf(AftNode)) after->BefNode = BefNode;
}

} // namespace game
