#pragma once
// Pans its object over the ground while the pointer drags, so the ground point grabbed at the press stays under
// the pointer. Put it on the camera rig's pivot (the main camera at or below it). Switch it off with `enabled`.
#include <string_view>

#include "engine/base/math.h"
#include "engine/object/component.h"

namespace qf {

class DragCamera : public Component {
public:
    static constexpr std::string_view kTypeName = "DragCamera";

    float groundHeight = 0;  // the world height of the plane that is dragged

    template <class V>
    void Describe(V& v) {
        v("groundHeight", groundHeight);
    }

    bool dragging() const { return dragging_; }

    void OnUpdate() override;
    void OnDisabled() override { dragging_ = false; }

private:
    bool GroundPoint(Vector2 pixel, Vector3& out) const;
    Vector3 grabbed_;
    bool dragging_ = false;
};

}  // namespace qf
