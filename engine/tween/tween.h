#pragma once
// Tweens and sequences: values driven over time, advanced once per frame in the tween phase.
//
//   qf::Tweens::LocalMoveY(model, 0.0f, 0.3f).Ease(qf::Ease::OutBack).OnDone([&] { landed = true; });
//   auto s = qf::Tweens::Sequence();
//   s.Then(qf::Tweens::Scale(icon, 1.2f, 0.1f)).With(qf::Tweens::Move(icon, end, 0.3f)).Wait(0.5f).Call(fire);
//
// Rules (engine/README.md "Tweens"):
// - A tween begins at the first tween phase of a frame after the one that created it; its start values are read
//   then (after the delay), after the older tweens of that frame have written. Tweens advance in creation order;
//   an axis tween writes only its axis, so the later-created of two tweens on one axis wins.
// - Scaled time by default (time scale 0 freezes them); RealTime() advances on the unscaled delta.
// - Every tween has a target and a link (default: the target). When either is destroyed the tween is killed
//   silently. Inactive targets keep moving.
// - A qf::Tween is a value handle (slot + generation): calls on a finished, killed or empty handle do nothing.
#include <cstdint>
#include <functional>

#include "engine/base/math.h"
#include "engine/object/ref.h"
#include "engine/tween/ease.h"

namespace qf {

class Object;

enum class LoopMode { Restart, Yoyo };

class Tween {
public:
    Tween() = default;
    // A handle to the tween in slot `index` (the engine's own use; Tweens:: functions give handles).
    Tween(uint32_t index, uint32_t generation) : index_(index), generation_(generation) {}

    // ---- settings (any time while the tween is alive) ----
    Tween& Ease(qf::Ease ease);
    // Total cycles: 1 by default, -1 endless. Yoyo plays every odd cycle backwards.
    Tween& Loops(int count, LoopMode mode = LoopMode::Restart);
    // Seconds before the tween begins (negative or non-finite: 0, with a warning).
    Tween& Delay(float seconds);
    // The end value is an offset added to the start value read when the tween begins.
    Tween& Relative(bool relative = true);
    // Kill the tween silently when `object` is destroyed (instead of, or besides, its target).
    Tween& Link(Object& object);
    Tween& Link(Ref<EngineObject> object);
    // Advance on unscaled time (UI transitions that must run at time scale 0).
    Tween& RealTime(bool realTime = true);
    Tween& OnDone(std::function<void()> fn);
    // After every update that wrote a value.
    Tween& OnEachUpdate(std::function<void()> fn);
    // When the tween is rewound to its start: each new cycle of a restart loop, and each new cycle of a looping
    // sequence it belongs to (never at the first start).
    Tween& OnRewound(std::function<void()> fn);

    // ---- control ----
    // Stops where it stands, no callbacks. Kill(true) is Complete().
    void Kill(bool complete = false);
    // Jumps to the end (an endless tween: the end of the current cycle), writes it and runs OnDone once; a
    // sequence also finishes every remaining child in order and runs the Calls it skipped.
    void Complete();
    // Not finished and not killed.
    bool active() const;
    bool isSequence() const;
    // Duration of one cycle in seconds (a sequence: its children's span).
    float duration() const;

    // ---- sequences (a sequence is locked once it has begun; later adds warn and do nothing) ----
    // Appends after everything added so far has ended.
    Tween& Then(Tween tween);
    // Starts together with the item added just before it.
    Tween& With(Tween tween);
    // Appends an empty span.
    Tween& Wait(float seconds);
    // Runs `fn` at the current end of the sequence.
    Tween& Call(std::function<void()> fn);

    uint32_t index() const { return index_; }
    uint32_t generation() const { return generation_; }
    friend bool operator==(const Tween&, const Tween&) = default;

private:
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

class Tweens {
public:
    // ---- transform tweens (target = the object) ----
    static Tween Move(Object& target, qf::Vector3 end, float duration);
    static Tween MoveX(Object& target, float end, float duration);
    static Tween MoveY(Object& target, float end, float duration);
    static Tween MoveZ(Object& target, float end, float duration);
    static Tween LocalMove(Object& target, qf::Vector3 end, float duration);
    static Tween LocalMoveX(Object& target, float end, float duration);
    static Tween LocalMoveY(Object& target, float end, float duration);
    static Tween LocalMoveZ(Object& target, float end, float duration);
    // Local scale.
    static Tween Scale(Object& target, qf::Vector3 end, float duration);
    static Tween Scale(Object& target, float end, float duration);
    static Tween ScaleX(Object& target, float end, float duration);
    static Tween ScaleY(Object& target, float end, float duration);
    static Tween ScaleZ(Object& target, float end, float duration);
    // Local rotation to Euler angles (degrees), along the shortest path.
    static Tween LocalRotate(Object& target, qf::Vector3 endEuler, float duration);
    // World position: x and z straight to `end`, y on `jumps` arcs of height `power` above the line.
    static Tween Jump(Object& target, qf::Vector3 end, float power, int jumps, float duration);
    // Local scale pushed by `punch` and swinging back `vibrato` times; ends at the start value. Default ease Linear.
    static Tween PunchScale(Object& target, qf::Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
    // Local scale shaken by up to `strength` per axis, direction turned by up to `randomness` degrees between
    // swings; ends at the start value. Draws from Random::visual(). Default ease Linear.
    static Tween ShakeScale(Object& target, float duration, qf::Vector3 strength, int vibrato = 10,
                            float randomness = 90, bool fadeOut = true);

    // ---- getter/setter tweens: `target` is any object or component (empty: no target) ----
    static Tween Float(Ref<EngineObject> target, std::function<float()> get, std::function<void(float)> set,
                       float end, float duration);
    static Tween Vector2(Ref<EngineObject> target, std::function<qf::Vector2()> get,
                         std::function<void(qf::Vector2)> set, qf::Vector2 end, float duration);
    static Tween Vector3(Ref<EngineObject> target, std::function<qf::Vector3()> get,
                         std::function<void(qf::Vector3)> set, qf::Vector3 end, float duration);
    static Tween Color(Ref<EngineObject> target, std::function<qf::Color()> get,
                       std::function<void(qf::Color)> set, qf::Color end, float duration);
    // Only the alpha of the colour changes.
    static Tween Alpha(Ref<EngineObject> target, std::function<qf::Color()> get,
                       std::function<void(qf::Color)> set, float endAlpha, float duration);

    // An empty sequence; its link is its first child's target unless Link() says otherwise.
    static Tween Sequence();

    // The ease of tweens that set none (OutQuad out of the box).
    static void SetDefaultEase(qf::Ease ease);
    static qf::Ease defaultEase();

    // Live tweens and sequences (children included).
    static int activeCount();
    // Kills every tween silently (ResetWorld does it).
    static void KillAll();
};

// Adds the tween phase hook and the reset entry; idempotent (creating a tween installs it too).
void InstallTweenModule();

}  // namespace qf
