#pragma once
// Position, rotation and scale of a scene object relative to its parent, and the hierarchy.
// World values are cached and recomputed only after something above them moved.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Quaternion.hpp"

namespace engine {

class SceneObject;

enum class Space { Self, World };

class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& object() const { return *owner_; }

    // -- local ----------------------------------------------------------------------------------
    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalPosition(Vector3 p);
    void setLocalRotation(Quaternion q);
    void setLocalScale(Vector3 s);
    void setLocalEulerAngles(Vector3 deg) { setLocalRotation(Quaternion::euler(deg)); }

    // -- world ----------------------------------------------------------------------------------
    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 lossyScale() const;
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void setPosition(Vector3 p);
    void setRotation(Quaternion q);
    void setEulerAngles(Vector3 deg) { setRotation(Quaternion::euler(deg)); }
    void setPositionAndRotation(Vector3 p, Quaternion q);

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }

    Vector3 transformPoint(Vector3 p) const;
    Vector3 inverseTransformPoint(Vector3 p) const;
    Vector3 transformDirection(Vector3 d) const { return rotation() * d; }
    Vector3 inverseTransformDirection(Vector3 d) const { return Quaternion::inverse(rotation()) * d; }
    Vector3 transformVector(Vector3 v) const { return rotation() * Vector3::scale(lossyScale(), v); }
    Vector3 inverseTransformVector(Vector3 v) const;

    void translate(Vector3 d, Space space = Space::Self);
    void rotate(Vector3 eulerDeg, Space space = Space::Self);
    void rotate(Vector3 axis, float deg, Space space = Space::Self);
    void rotateAround(Vector3 point, Vector3 axis, float deg);
    void lookAt(Vector3 target, Vector3 worldUp = Vector3::up());

    // -- hierarchy ------------------------------------------------------------------------------
    Transform* parent() const { return parent_; }
    Transform& root();
    // worldPositionStays keeps the world pose; otherwise the local values are kept.
    void setParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* getChild(int i) const;
    const std::vector<Transform*>& children() const { return children_; }
    // Room for this many children, so that parenting up to that many later allocates nothing.
    void reserveChildren(int n) { children_.reserve(static_cast<size_t>(n)); }
    int siblingIndex() const;
    void setSiblingIndex(int i);
    void setAsFirstSibling() { setSiblingIndex(0); }
    void setAsLastSibling() { setSiblingIndex(1 << 30); }
    // A child by name, or a descendant by path "a/b/c"; names may have leading spaces.
    Transform* find(std::string_view path) const;
    // The first descendant with this name, depth first in child order; nullptr when none.
    Transform* findInDescendants(std::string_view name) const;
    bool isChildOf(const Transform& other) const;

    // Changes whenever the world pose may have changed since it was last read: a reader that
    // keeps the number beside what it read knows, by comparing, whether to read again.
    std::uint32_t version() const { return version_; }

private:
    friend class SceneObject;
    friend class Scene;
    void markDirty() const;
    void refresh() const;
    void detachChild(Transform* child);

    SceneObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_{1, 1, 1};
    mutable Vector3 worldPosition_;
    mutable Quaternion worldRotation_;
    mutable Vector3 worldScale_{1, 1, 1};
    mutable bool dirty_ = true;
    mutable std::uint32_t version_ = 0;
};

} // namespace engine
