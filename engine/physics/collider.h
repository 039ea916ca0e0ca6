#pragma once
// Colliders: box, sphere, capsule and static triangle-mesh shapes on an object. A collider belongs to the nearest
// RigidBody on its object or an ancestor (static without one); it is in the world while it is enabled on an active
// object and its scale has no axis below 1e-4.
#include <cstdint>
#include <vector>

#include "engine/base/math.h"
#include "engine/object/component.h"

namespace qf {

class RigidBody;
class MeshCollider;

namespace detail {
struct ColliderRec;
struct BodyRec;
class PhysicsWorld;

// A runtime link to the simulation; a copy is empty, so a copied component gets a simulation object of its own.
template <class T>
struct RuntimeLink {
    T* p = nullptr;
    RuntimeLink() = default;
    RuntimeLink(const RuntimeLink&) {}
    RuntimeLink& operator=(const RuntimeLink&) { return *this; }
};

enum class ShapeKind : uint8_t { Box, Sphere, Capsule, Mesh };
// A collider's shape in its object's space, before scale.
struct ShapeSpec {
    ShapeKind kind = ShapeKind::Box;
    Vector3 center;
    Vector3 size;             // box: full size
    float radius = 0;         // sphere, capsule
    float height = 0;         // capsule: full length, caps included
    int axis = 1;             // capsule: 0 x, 1 y, 2 z
    const MeshCollider* mesh = nullptr;
};
}  // namespace detail

class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    // Applies at once (also inside contact callbacks).
    void SetTrigger(bool value);
    // In the object's space, before scale.
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 c);
    // World-space box around the shape from the current transform; empty at the origin when the collider is
    // disabled or its object inactive.
    Bounds bounds() const;
    // The body this collider belongs to; null for a static collider or one not in the world.
    RigidBody* body() const;
    // Assigned at creation, never reused; the order key of overlaps and contact pairs.
    int64_t id() const { return id_.value; }

    void OnCreate() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

    virtual detail::ShapeSpec shapeSpec() const = 0;

protected:
    Collider() = default;
    Collider(const Collider&) = default;
    // Rebuilds the simulation shape after a size change.
    void ShapeChanged();

    template <class V>
    void DescribeCollider(V& v) {
        v("isTrigger", isTrigger_);
        v("center", center_);
    }

    bool isTrigger_ = false;
    Vector3 center_;

private:
    friend class detail::PhysicsWorld;
    struct Id {
        int64_t value = 0;
        Id() = default;
        Id(const Id&) {}
        Id& operator=(const Id&) { return *this; }
    };
    Id id_;
    detail::RuntimeLink<detail::ColliderRec> rec_;
};

class BoxCollider : public Collider {
public:
    Vector3 size() const { return size_; }
    // Negative components are taken as their absolute values.
    void SetSize(Vector3 s);
    detail::ShapeSpec shapeSpec() const override;

    template <class V>
    void Describe(V& v) {
        DescribeCollider(v);
        v("size", size_);
    }

private:
    Vector3 size_ = Vector3::one();
};

class SphereCollider : public Collider {
public:
    float radius() const { return radius_; }
    void SetRadius(float r);
    detail::ShapeSpec shapeSpec() const override;

    template <class V>
    void Describe(V& v) {
        DescribeCollider(v);
        v("radius", radius_);
    }

private:
    float radius_ = 0.5f;
};

// A capsule along one local axis; `height` is the full length (below 2 × radius it is a sphere).
class CapsuleCollider : public Collider {
public:
    float radius() const { return radius_; }
    void SetRadius(float r);
    float height() const { return height_; }
    void SetHeight(float h);
    int axis() const { return axis_; }
    // 0 x, 1 y, 2 z; ArgumentError otherwise.
    void SetAxis(int axis);
    detail::ShapeSpec shapeSpec() const override;

    template <class V>
    void Describe(V& v) {
        DescribeCollider(v);
        v("radius", radius_);
        v("height", height_);
        v("axis", axis_);
    }

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int axis_ = 1;
};

// A triangle mesh in the object's space; static only (on a body it is ignored with a warning).
class MeshCollider : public Collider {
public:
    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<int32_t>& triangles() const { return triangles_; }
    // Indices outside the vertex list are an ArgumentError.
    void SetMesh(std::vector<Vector3> vertices, std::vector<int32_t> triangles);
    detail::ShapeSpec shapeSpec() const override;

    template <class V>
    void Describe(V& v) {
        DescribeCollider(v);
        v("vertices", vertices_);
        v("triangles", triangles_);
    }

private:
    std::vector<Vector3> vertices_;
    std::vector<int32_t> triangles_;
};

}  // namespace qf
