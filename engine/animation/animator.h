#pragma once
// The Animator component: runs one AnimGraph for its object. Game code writes parameters (by name or by an id
// computed once with ParamId); the animation phase of each frame takes at most one transition, advances the state's
// clip, delivers the clip's events to IClipEventReceiver components on this object, fires step keys and writes
// curves. Disabling the component or deactivating its object resets it to the graph's defaults (`speed` is kept).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/anim_graph.h"
#include "engine/object/component.h"
#include "engine/object/object.h"

namespace qf {

// Components on an animator's own object that hear its clip events (enabled or not, component order).
class IClipEventReceiver {
public:
    virtual ~IClipEventReceiver() = default;
    virtual void OnClipEvent(std::string_view eventName) = 0;
};

class Animator : public Component {
public:
    template <class V>
    void Describe(V& v) {
        v("controller", controller_);
        v("speed", speed_);
    }

    Animator();
    // A copy takes the controller and the speed, never the runtime state.
    Animator(const Animator& o);
    ~Animator() override;

    static int32_t ParamId(std::string_view name) { return AnimNameHash(name); }

    // Unknown parameters and parameters of another kind: one warning per animator and parameter, no effect; reads
    // give 0 / false.
    void SetFloat(int32_t id, float value) { SetFloatImpl(id, {}, value); }
    void SetFloat(std::string_view name, float value) { SetFloatImpl(ParamId(name), name, value); }
    float GetFloat(int32_t id) { return GetFloatImpl(id, {}); }
    float GetFloat(std::string_view name) { return GetFloatImpl(ParamId(name), name); }
    void SetFlag(int32_t id, bool value) { SetFlagImpl(id, {}, value); }
    void SetFlag(std::string_view name, bool value) { SetFlagImpl(ParamId(name), name, value); }
    bool GetFlag(int32_t id) { return GetFlagImpl(id, {}); }
    bool GetFlag(std::string_view name) { return GetFlagImpl(ParamId(name), name); }
    void SetTrigger(int32_t id) { TriggerImpl(id, {}, true); }
    void SetTrigger(std::string_view name) { TriggerImpl(ParamId(name), name, true); }
    void ResetTrigger(int32_t id) { TriggerImpl(id, {}, false); }
    void ResetTrigger(std::string_view name) { TriggerImpl(ParamId(name), name, false); }
    // True while a trigger is set and not yet used by a transition.
    bool IsTriggerSet(std::string_view name);

    // The whole animator's playback rate; 0 freezes everything (transitions, events, keys, curves).
    float speed() const { return speed_; }
    // Non-finite values are refused with a warning.
    void SetSpeed(float value);
    const std::shared_ptr<const AnimGraph>& graph() const { return controller_; }
    // Replaces the graph; the runtime restarts in the new graph's default state.
    void SetController(std::shared_ptr<const AnimGraph> graph);
    // The current state (the default one before the first update); an empty info without a controller.
    AnimStateInfo state();
    bool IsInState(std::string_view name);
    // The per-animator handler instances of a state (tests, game code looking at its own handler).
    std::vector<AnimStateHandler*> HandlersOf(std::string_view stateName);

    void OnCreate() override;
    void OnEnabled() override;
    void OnDisabled() override;

    // One frame's animation step (called by the animation phase).
    void Advance(double dt);

private:
    struct Runtime;
    Runtime& Rt();
    // Index of the parameter of that kind, or -1 after the one-time warning.
    int Param(int32_t id, std::string_view name, AnimParamKind kind);
    void ResetRuntime();
    void Enter(int state);
    void TakeTransition();
    bool Usable() const;
    void FireMark(const AnimClip& clip, const AnimClip::Mark& mark);
    void WriteCurves();
    void RestorePoses();

public:
    // Forms behind the overloads above; `name` (may be empty) names the parameter in warnings.
    void SetFloatImpl(int32_t id, std::string_view name, float value);
    float GetFloatImpl(int32_t id, std::string_view name);
    void SetFlagImpl(int32_t id, std::string_view name, bool value);
    bool GetFlagImpl(int32_t id, std::string_view name);
    void TriggerImpl(int32_t id, std::string_view name, bool set);

private:

    std::shared_ptr<const AnimGraph> controller_;
    float speed_ = 1;
    std::unique_ptr<Runtime> rt_;
    struct Pose {
        Ref<Object> object;
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
    };
    std::vector<Pose> poses_;
    bool enabledOnce_ = false;
    bool registered_ = false;
};

// Installs the animation phase hook and the engine's reset entry (idempotent).
void InstallAnimation();

namespace detail {
// Every registered animator's Advance in creation order (the animation hook body; benchmarks call it directly).
void AnimationPhase();
}  // namespace detail

}  // namespace qf
