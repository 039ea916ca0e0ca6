/*
 * Turns pointer input into strokes on a DrawCanvas. A press picks the canvas through the DrawArea
 * found on the hit collider, held frames feed it points and lengthen the trail, and DrawOver
 * closes the stroke. lastPos doubles as the stroke state: a real hit point means one is running,
 * kNoStroke means none. Nothing is read from the pointer until the battle start event sets
 * canDraw_.
 */
#include "battlefield/input/input_controller.h"

#include "battlefield/combat_data_manager.h"
#include "battlefield/draw/draw_area.h"
#include "battlefield/draw/draw_canvas.h"
#include "battlefield/input/lines_effect.h"
#include "battlefield/input/ray_test.h"
#include "core/framework/event_dictionary.h"
#include "engine/frame/input.h"
#include "engine/object/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"

namespace {
// The ray from the main camera through the pointer against the drawing layer, triggers skipped.
bool CastDrawRay(uint32_t layers, qf::RayHit& hit) {
    // Without a main camera the cast counts as a miss, which during a stroke ends it.
    qf::Camera* camera = qf::Camera::Main();
    if (!camera) return false;
    return qf::Physics::CastRay(camera->ScreenRay(qf::Input::pointerPosition()), hit, 10000, layers,
                                qf::QueryTriggers::Skip);
}
}  // namespace

void InputController::OnStart() {
    EventManager::Instance().AddListener(EventDictionary::event_BattleStart,
                                         EventManager::OnEventHandler(this, &InputController::OnEnableDraw));
    subscribed_ = true;
}

void InputController::OnDestroyed() {
    // Removes the listener only if OnStart added it, since an object can be destroyed before it
    // starts.
    if (subscribed_)
        EventManager::Instance().RemoveListener(EventDictionary::event_BattleStart,
                                                EventManager::OnEventHandler(this, &InputController::OnEnableDraw));
    subscribed_ = false;
}

void InputController::OnEnableDraw(const EventDesc<>&, const EventArgs&) {
    canDraw_ = true;
}

// Hands the trail over for fading and drops the reference, so the next held frame with ink asks
// for another line.
void InputController::EndLine() {
    if (qf::LineDrawer* line = currentLine.tryGet())
        if (LinesEffect* effect = lineEffect.tryGet()) effect->OverLine(*line);
    currentLine.reset();
}

void InputController::OnUpdate() {
    if (!canDraw_) return;
    if (qf::Input::pointerPressed() && !RayTest::IsPointerOverUIObject()) {
        EndLine();
        qf::RayHit hit;
        if (CastDrawRay(drawCanvasLayer.value, hit)) {
            qf::Collider* collider = hit.collider.tryGet();
            DrawArea* area = collider ? collider->Get<DrawArea>() : nullptr;
            DrawCanvasGroup* group = drawCanvasGroup.tryGet();
            // The area's side is used as an index into the canvas group, so it is range-checked
            // first.
            if (area && group && area->group >= 0 && area->group < group->Count()) {
                if (DrawCanvas* canvas = (*group)[area->group]) {
                    drawCanvas = qf::Ref<DrawCanvas>(canvas);
                    canvas->lastGeneratePos = hit.point;
                    // Setting lastPos is what makes drawing() true; a press that misses every area
                    // leaves it unchanged.
                    lastPos = hit.point;
                }
            }
        }
    }
    if (qf::Input::pointerHeld() && !RayTest::IsPointerOverUIObject() && drawing()) {
        qf::RayHit hit;
        if (!CastDrawRay(drawCanvasLayer.value, hit)) {
            DrawOver();
        } else if (DrawCanvas* canvas = drawCanvas.tryGet()) {
            qf::Vector3 p = hit.point;
            // The distance is measured against the previous point, so lastPos may only move after
            // this call. In the frame of the press it is normally 0.
            canvas->CheckAndGenerateOne(p, qf::Vector3::Distance(p, lastPos));
            lastPos = p;
            if (!canvas->HasInk()) {
                // The stroke goes on without a trail; the release test waits for the next frame.
                EndLine();
                return;
            }
            qf::LineDrawer* line = currentLine.tryGet();
            if (!line) {
                if (LinesEffect* effect = lineEffect.tryGet()) line = effect->CreateLine();
                if (line) {
                    currentLine = qf::Ref<qf::LineDrawer>(line);
                    // The first point is set here and the same point is appended below, so a new
                    // trail starts with two points.
                    line->SetPositions({p});
                }
            }
            if (line) {
                int n = line->positionCount();
                line->SetPositionCount(n + 1);
                line->SetPosition(n, p);
            }
        }
    }
    // Not subject to the UI test, so releasing over a button still ends the stroke.
    if (qf::Input::pointerReleased()) DrawOver();
}

void InputController::DrawOver() {
    EndLine();
    // kNoStroke has x = -10001, below the -10000 limit in drawing(), so held frames are ignored
    // until the next press on an area.
    lastPos = kNoStroke;
    DrawCanvas* canvas = drawCanvas.tryGet();
    if (!canvas) return;
    canvas->isFirst = true;
    // In the OnceGenerate mode the canvas is asked for the whole line here, once the stroke is
    // complete.
    if (canvas->generateModel == DrawCanvas::GenerateModel::OnceGenerate) canvas->GenerateLineAll();
    if (auto record = CombatDataManager::Instance().GetLastCombatData()) record->playerRecord.drawCount += 1;
}
