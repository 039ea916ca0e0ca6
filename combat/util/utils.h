#pragma once
// Small helpers shared by the combat and battlefield code: collider geometry, layer numbers, collision exclusion,
// a text digest, a blob shadow and two placeholder components.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/framework/singleton_base.h"
#include "engine/base/math.h"
#include "engine/object/component.h"
#include "engine/object/object.h"
#include "engine/object/ref.h"
#include "engine/render/drawers.h"

namespace DimensionUtils {
// The union of the bounds of the non-trigger colliders of the object and its active descendants; none: empty bounds
// at the origin.
qf::Bounds GetBounds(const qf::Object& object);
}  // namespace DimensionUtils

namespace LayerMaskUtils {
// Below 32 the value is taken as a layer number already; above, the rounded base-2 logarithm (a one-layer mask's
// layer).
int GetValue(uint32_t mask);
}  // namespace LayerMaskUtils

namespace ColliderIgnore {
// Every collider in a's hierarchy stops colliding with every collider in b's.
void IgnoreColliders(qf::Object& a, qf::Object& b);
}  // namespace ColliderIgnore

namespace MD5Tools {
// The MD5 of the text's ASCII bytes (each character outside ASCII becomes '?'), as 32 lowercase hex digits.
std::string GenerateMD5(std::string_view utf8Text);
}  // namespace MD5Tools

// A blob shadow that follows its target on the ground.
class CastShadow : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "CastShadow";
    uint32_t ground = 0;
    qf::Ref<qf::Object> target;
    qf::Ref<qf::SpriteDrawer> shadow;
    float offset = 0;
    template <class V>
    void Describe(V& v) {
        v("ground", ground);
        v("target", target);
        v("shadow", shadow);
        v("offset", offset);
    }
    void OnEnabled() override { Cast(); }
    void OnFixedStep() override { Cast(); }
    void Cast();
};

// Hides its object as soon as the object is created.
class ActiveIfDefine : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "ActiveIfDefine";
    void OnCreate() override { object().SetActive(false); }
};

// A scene-object singleton with no behaviour of its own.
class PregeneratedPool : public SingletonBase<PregeneratedPool> {
public:
    static constexpr std::string_view kTypeName = "PregeneratedPool";
};
