#pragma once
// An obstacle on the nav mesh. Carving: its footprint is cut out of the mesh within the next navigation step (box
// turned with the object's yaw, or an upright cylinder), re-cut after it moves 0.1 m or turns 5°. Not carving: the
// crowd steers around it as a standing agent of its radius.
#include "engine/base/math.h"
#include "engine/object/component.h"
#include "engine/physics/collider.h"  // detail::RuntimeLink

namespace qf {

namespace detail {
struct ObstacleRec;
class NavWorld;
}  // namespace detail

class NavObstacle : public Component {
public:
    enum Shape : int32_t { Box = 0, Cylinder = 1 };
    ~NavObstacle() override;

    bool carve() const { return carve_; }
    void SetCarve(bool value);
    int shape() const { return shape_; }
    Vector3 center() const { return center_; }
    Vector3 size() const { return size_; }
    float radius() const { return radius_; }
    float height() const { return height_; }

    void OnEnabled() override;
    void OnDisabled() override;

    template <class V>
    void Describe(V& v) {
        v("shape", shape_);
        v("center", center_);
        v("size", size_);
        v("radius", radius_);
        v("height", height_);
        v("carve", carve_);
    }

private:
    friend class detail::NavWorld;
    int32_t shape_ = Box;
    Vector3 center_;
    Vector3 size_ = Vector3::one();
    float radius_ = 0.5f;
    float height_ = 2.0f;
    bool carve_ = true;
    detail::RuntimeLink<detail::ObstacleRec> rec_;
};

}  // namespace qf
