/*
 * Forwards pointer-over-UI questions to the engine's UI router, checking for a current router
 * before the hit query.
 */
#include "battlefield/input/ray_test.h"

#include "engine/frame/input.h"
#include "engine/ui/router.h"

bool RayTest::IsPointerOverUIObject() {
    return qf::UIRouter::PointerOverUI();
}

qf::Object* RayTest::PointerOverUIObject() {
    if (!qf::UIRouter::Current()) return nullptr;
    return qf::UIRouter::HitTop(qf::Input::pointerPosition());
}
