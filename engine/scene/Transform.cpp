/*
 * Stores each pose relative to the parent and works out world values on demand. Setters change
 * local values and call markDirty, which flags the subtree; a world read calls refresh, which
 * brings the ancestors up to date first and caches the result. World setters convert into the
 * parent's space and then store local values. setParent relinks the tree, updates the active flags
 * and can solve for local values that keep the world pose.
 */
#include "engine/scene/Transform.hpp"

#include "engine/core/Assert.hpp"
#include "engine/scene/HierarchyVersion.hpp"
#include "engine/scene/SceneObject.hpp"

#include <algorithm>
#include <atomic>

namespace engine {

namespace {
// Shared by every scene and world in the process; relaxed, as readers only compare it.
std::atomic<std::uint64_t> hierarchyChanges{0};
} // namespace

// Tells only that something changed: one move between parents adds two, so compare for equality
// and do not count changes.
std::uint64_t hierarchyVersion() { return hierarchyChanges.load(std::memory_order_relaxed); }

// A dirty transform has only dirty descendants, so marking can stop at the first dirty one.
void Transform::markDirty() const {
    if (dirty_) return;
    dirty_ = true;
    // A clean transform has been read since its last change; only it needs a new number.
    ++version_;
    for (auto* c : children_) c->markDirty();
}

void Transform::refresh() const {
    if (!dirty_) return;
    if (parent_) {
        // The parent's cached values are used directly below, so they must be current. This also
        // means a clean transform has only clean ancestors, which markDirty relies on.
        parent_->refresh();
        worldRotation_ = (parent_->worldRotation_ * localRotation_).normalized();
        worldScale_ = Vector3::scale(parent_->worldScale_, localScale_);
        // With an unrotated parent at x = 10 and scale 2, local x = 3 gives world x = 10 + 2 * 3 =
        // 16.
        worldPosition_ =
            parent_->worldPosition_ + parent_->worldRotation_ * Vector3::scale(parent_->worldScale_, localPosition_);
    } else {
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
        worldPosition_ = localPosition_;
    }
    dirty_ = false;
}

void Transform::setLocalPosition(Vector3 p) {
    localPosition_ = p;
    markDirty();
    dirty_ = true;
}
void Transform::setLocalRotation(Quaternion q) {
    // Normalised so that repeated small turns do not let the length drift.
    localRotation_ = q.normalized();
    markDirty();
    dirty_ = true;
}
void Transform::setLocalScale(Vector3 s) {
    localScale_ = s;
    markDirty();
    dirty_ = true;
}

Vector3 Transform::position() const {
    refresh();
    return worldPosition_;
}
Quaternion Transform::rotation() const {
    refresh();
    return worldRotation_;
}
Vector3 Transform::lossyScale() const {
    refresh();
    return worldScale_;
}

static Vector3 divide(Vector3 a, Vector3 b) {
    // An axis scaled to zero cannot be inverted; it gives 0 instead of infinity or NaN.
    auto d = [](float x, float y) { return y != 0.0f ? x / y : 0.0f; };
    return {d(a.x, b.x), d(a.y, b.y), d(a.z, b.z)};
}

void Transform::setPosition(Vector3 p) { setLocalPosition(parent_ ? parent_->inverseTransformPoint(p) : p); }

void Transform::setRotation(Quaternion q) {
    // World rotation is parent * local, so the parent's inverse goes on the left.
    setLocalRotation(parent_ ? Quaternion::inverse(parent_->rotation()) * q : q);
}

// Writes both local values before marking, so the subtree is walked once and not twice.
void Transform::setPositionAndRotation(Vector3 p, Quaternion q) {
    if (parent_) {
        localPosition_ = parent_->inverseTransformPoint(p);
        localRotation_ = (Quaternion::inverse(parent_->rotation()) * q).normalized();
    } else {
        localPosition_ = p;
        localRotation_ = q.normalized();
    }
    markDirty();
    dirty_ = true;
}

Vector3 Transform::transformPoint(Vector3 p) const {
    refresh();
    return worldPosition_ + worldRotation_ * Vector3::scale(worldScale_, p);
}

Vector3 Transform::inverseTransformPoint(Vector3 p) const {
    refresh();
    // Undoes transformPoint in reverse order: offset, rotation, then scale. In the example from
    // refresh, world x = 16 seen from the parent is (16 - 10) / 2 = 3.
    return divide(Quaternion::inverse(worldRotation_) * (p - worldPosition_), worldScale_);
}

Vector3 Transform::inverseTransformVector(Vector3 v) const {
    refresh();
    return divide(Quaternion::inverse(worldRotation_) * v, worldScale_);
}

void Transform::translate(Vector3 d, Space space) {
    // A Self move follows the object's own axes but ignores its scale, so d is a distance in world
    // units.
    setPosition(position() + (space == Space::Self ? rotation() * d : d));
}

void Transform::rotate(Vector3 eulerDeg, Space space) {
    Quaternion q = Quaternion::euler(eulerDeg);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Self) setLocalRotation(localRotation_ * q);
    else setRotation(q * rotation());
}

void Transform::rotate(Vector3 axis, float deg, Space space) {
    if (space == Space::Self) setLocalRotation(localRotation_ * Quaternion::angleAxis(deg, axis));
    else setRotation(Quaternion::angleAxis(deg, axis) * rotation());
}

void Transform::rotateAround(Vector3 point, Vector3 axis, float deg) {
    Quaternion q = Quaternion::angleAxis(deg, axis);
    // Swings the offset from the point and turns the object by the same angle. Half a turn about
    // up through the origin takes (1, 0, 0) to (-1, 0, 0).
    setPositionAndRotation(point + q * (position() - point), q * rotation());
}

void Transform::lookAt(Vector3 target, Vector3 worldUp) {
    Vector3 d = target - position();
    // Closer than about a millionth of a unit there is no usable direction, so the rotation is
    // kept.
    if (d.sqrMagnitude() < 1e-12f) return;
    setRotation(Quaternion::lookRotation(d, worldUp));
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

void Transform::detachChild(Transform* child) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) children_.erase(it);
    hierarchyChanges.fetch_add(1, std::memory_order_relaxed);
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // Parenting under one's own descendant would make a loop.
    WHEELIE_ASSERT(!(parent && (parent == this || parent->isChildOf(*this))), "setParent would make a loop");
    // Read before the links change, as refresh works through parent_. The reads also leave this
    // transform clean.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    if (parent_) parent_->detachChild(this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    hierarchyChanges.fetch_add(1, std::memory_order_relaxed);
    owner_->refreshHierarchyActive();
    dirty_ = false; // force markDirty to walk the subtree
    markDirty();
    // Solved against the new parent. Without this step the local values stay and the object moves
    // to wherever they put it under that parent.
    if (worldPositionStays) {
        if (parent_) {
            localPosition_ = parent_->inverseTransformPoint(wp);
            localRotation_ = (Quaternion::inverse(parent_->rotation()) * wr).normalized();
            localScale_ = divide(ws, parent_->lossyScale());
        } else {
            localPosition_ = wp;
            localRotation_ = wr;
            localScale_ = ws;
        }
        markDirty();
        dirty_ = true;
    }
}

Transform* Transform::getChild(int i) const {
    return i >= 0 && i < childCount() ? children_[static_cast<size_t>(i)] : nullptr;
}

int Transform::siblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::setSiblingIndex(int i) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::find(s.begin(), s.end(), this));
    // Clamped after the erase, when the list is one shorter: with four children the range is 0 to
    // 3, and the huge index from setAsLastSibling lands at the end.
    i = std::clamp(i, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + i, this);
}

// True at any depth, but not for the transform itself, so setParent tests that case separately.
bool Transform::isChildOf(const Transform& other) const {
    for (Transform* t = parent_; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

} // namespace engine
