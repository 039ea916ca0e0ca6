#pragma once
// The first battle's ink hints: while the player's ink still refills, a unit the player cannot pay for floats
// "恢复中" above the ink gauge; once the player's pool stops refilling, "不再恢复" floats once and the refill hint
// stops. The hints run in one battle only: the step is marked shown when the component starts, so the next battle
// disables it at once. It sits above the battle's draw canvases and the floating texts, hence in start-up.
#include <memory>
#include <string_view>

#include "core/framework/event_bus.h"
#include "engine/object/component.h"
#include "engine/object/ref.h"
#include "ui/widgets/text_spawner.h"

class InkPool;

class DrawCanvasUserGuide : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "DrawCanvasUserGuide";
    static constexpr int kGuideId = 103;
    static constexpr float kStoppedDuration = 4.0f;

    qf::Ref<TextSpawner> spawner;
    float yDistance = 1.5f;
    float duration = 1.5f;
    bool _stopped = false;
    std::shared_ptr<InkPool> _userInkPool;  // the pool of the player's first running canvas, if any

    template <class V>
    void Describe(V& v) {
        v("spawner", spawner);
        v("yDistance", yDistance);
        v("duration", duration);
    }

    void OnStart() override;
    void OnDestroyed() override;

private:
    void OnLackInk(const EventDesc<>& desc, const EventArgs& args);
    void OnStopFillUp(const EventDesc<>& desc, const EventArgs& args);
    void Spawn(const char* text, float seconds);
    bool listening_ = false;
};
