#pragma once
// Touch strokes on the battlefield: a press on a drawing area starts a stroke on that area's canvas, every held frame
// over the drawing layer hands its hit point to the canvas and extends a fading trail, and a release or leaving the
// drawing layer ends the stroke. Strokes are accepted once the battle has started.
#include <string_view>

#include "core/framework/event_bus.h"
#include "engine/base/math.h"
#include "engine/object/component.h"
#include "engine/object/layer_mask.h"
#include "engine/object/ref.h"
#include "engine/render/drawers.h"

class DrawCanvas;
class DrawCanvasGroup;
class LinesEffect;

class InputController : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "InputController";
    static constexpr qf::Vector3 kNoStroke{-10001, -10000, 0};

    qf::LayerMask drawCanvasLayer;
    qf::Ref<DrawCanvasGroup> drawCanvasGroup;
    qf::Ref<LinesEffect> lineEffect;
    qf::Ref<qf::LineDrawer> currentLine;
    qf::Vector3 lastPos = kNoStroke;
    qf::Ref<DrawCanvas> drawCanvas;

    template <class V>
    void Describe(V& v) {
        v("drawCanvasLayer", drawCanvasLayer);
        v("drawCanvasGroup", drawCanvasGroup);
        v("lineEffect", lineEffect);
    }

    bool CanDraw() const { return canDraw_; }
    void SetCanDraw(bool value) { canDraw_ = value; }
    // A stroke is in progress.
    bool drawing() const { return lastPos.x > -10000; }

    // The stroke end.
    void DrawOver();

    void OnStart() override;
    void OnUpdate() override;
    void OnDestroyed() override;

private:
    void OnEnableDraw(const EventDesc<>& desc, const EventArgs& args);
    void EndLine();
    bool canDraw_ = false;
    bool subscribed_ = false;
};

// Kept in the battle scene; no behaviour.
class InputManager : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "InputManager";
};
