/*
 * Supplies the engine calls behind the BaseDrawCanvas template, so the template's header needs no
 * input, camera or pool code. On an autoGenerate canvas, SelfPlacement reads the pointer state
 * here, turns the pointer into a ray for Generate, and passes the resulting box and overlap flag
 * to RefreshIndicator.
 */
#include "battlefield/draw/base_draw_canvas.h"

#include "combat/unit/character.h"
#include "combat/util/utils.h"
#include "combat/vfx/visual_effects.h"
#include "engine/frame/input.h"
#include "engine/pool/pools.h"
#include "engine/render/camera.h"
#include "engine/render/drawers.h"
#include "engine/render/shader_props.h"

namespace draw_detail {

int32_t BaseColorId() {
    // The static keeps the id, so the lookup by name runs once, on the first call.
    static const int32_t id = qf::ShaderProps::Id("_BaseColor");
    return id;
}

void AfterSpawn(qf::Object& unit) {
    ApplySideLook(unit);
}

qf::Bounds BoundsOf(const qf::Object& object) {
    return DimensionUtils::GetBounds(object);
}

bool PointerPressed() {
    return qf::Input::pointerPressed();
}
bool PointerHeld() {
    return qf::Input::pointerHeld();
}

bool PointerRay(qf::Ray& ray) {
    qf::Camera* camera = qf::Camera::Main();
    if (!camera) return false;
    ray = camera->ScreenRay(qf::Input::pointerPosition());
    return true;
}

void RefreshIndicator(qf::Object* indicator, const qf::Bounds& bounds, bool overlapping) {
    if (!indicator) return;
    indicator->SetLocalScale(bounds.size());
    indicator->SetActive(true);
    // extents is half the size, so the indicator sits at the top of the box: with a centre at
    // height 1 and a size of 2 it is placed at height 2.
    indicator->SetPosition(bounds.center + qf::Vector3(0, bounds.extents.y, 0));
    if (auto* drawer = indicator->FindInChildren<qf::Drawer>(true)) {
        qf::Color c = overlapping ? qf::Color::red() : qf::Color::green();
        c.a = 0.7f;
        drawer->OwnMaterial(0).SetColor("_BaseColor", c);
    }
}

qf::Object* TakeFromSoldierPool(const qf::Template& t, qf::Vector3 position, qf::Quaternion rotation,
                                qf::Object* parent) {
    return qf::Pools::Named("SoldierPool").Take(&t, position, rotation, parent);
}

}  // namespace draw_detail

void AfterCharacterDraw::AfterDraw(Character& unit) {
    draw_detail::AfterSpawn(unit.object());
}
