/*
 * Animates object transforms, and values behind getter and setter functions, once per frame.
 * Creating a tween fills a record in one shared slot table and returns a handle of slot index and
 * generation; handle calls look the record up again, so settings on a finished tween do nothing.
 * The frame hook runs Update, which takes each due top-level record through Advance, GotoTime and
 * WriteAt and afterwards frees the dead ones. A sequence is a record of the same type whose items
 * (children, callbacks, waits) are played on its own clock, and it takes new items only until it
 * first advances. Callbacks may create, kill or complete tweens in the middle of an update, so
 * killing only marks records and freeing waits.
 */
#include "engine/tween/tween.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/frame/engine.h"
#include "engine/frame/modules.h"
#include "engine/frame/time.h"
#include "engine/object/object.h"

namespace qf {

namespace {

// Times are compared with this tolerance so that a span that sums to its length in float frame deltas ends in the
// frame that reaches it, not one frame later.
constexpr double kEps = 1e-6;
// A guard against absurd rates: further cycles crossed in one update pass silently.
constexpr int kMaxCyclesPerUpdate = 64;

// LocalRotation is handled apart from the rest because it interpolates quaternions, not
// components. None is for sequences, which write no value themselves.
enum class Channel : uint8_t { Position, LocalPosition, LocalScale, LocalRotation, Custom, None };
// Lerp and Jump travel from the start value to the end value; Punch and Shake come back to the
// start value.
enum class Shape : uint8_t { Lerp, Punch, Shake, Jump };

// One entry of a sequence. `at` counts seconds from the start of the cycle, and entries are
// appended with `at` never decreasing, so vector order is also time order.
struct Item {
    enum class Kind : uint8_t { Child, Callback, Wait };
    Kind kind = Kind::Wait;
    double at = 0;
    // A bare slot index is enough, because a child's slot is freed only together with its
    // sequence.
    uint32_t child = 0;
    std::function<void()> fn;
    bool done = false;   // reached its end (or ran) in the current cycle
    bool began = false;  // wrote at least once in the current cycle
};

// The state of one tween or one sequence. Sequences use the items at the end and the timing, loop
// and callback fields, but no channel data.
struct Rec {
    uint32_t generation = 1;
    bool used = false;   // the slot holds a tween (alive or waiting to be freed)
    bool alive = false;  // not finished, not killed
    bool sequence = false;
    uint32_t parent = 0;  // the owning sequence's slot, 0 for a top-level tween

    Channel channel = Channel::None;
    Shape shape = Shape::Lerp;
    int axis = -1;  // -1: every component
    int comps = 0;
    // Set only for tweens on an object's transform; `target` is what custom tweens use to tell
    // whether they should go on living.
    Ref<Object> object;
    Ref<EngineObject> target, link;
    std::function<void(float*)> get;
    std::function<void(const float*)> set;

    // For a single-axis tween the value is in element 0, whatever the axis.
    float given[4] = {0, 0, 0, 0};  // end value, offset or punch as passed in
    float start[4] = {0, 0, 0, 0};
    float end[4] = {0, 0, 0, 0};
    Quaternion startRot, endRot;
    float power = 0;
    int jumps = 1;
    int vibrato = 10;
    float elasticity = 1;
    float randomness = 90;
    bool fadeOut = true;
    std::vector<Vector3> shakePoints;

    double duration = 0, delay = 0;
    int loops = 1;
    LoopMode mode = LoopMode::Restart;
    Ease ease = Ease::OutQuad;
    bool relative = false, realTime = false;
    std::function<void()> onDone, onEach, onRewound;

    // Update skips a tween in the frame that created it, so its first step is a full frame delta.
    int64_t createdFrame = 0;
    // Runs from the first update and includes the delay.
    double elapsed = 0;
    // Becomes true even while the delay is still running, whereas `begun` waits until the delay is
    // over.
    bool updated = false;  // advanced at least once
    bool begun = false;    // start values taken
    // Zero-based index of the loop being played.
    int64_t cycle = 0;

    std::vector<Item> items;
    // seqLength is where the next Then starts; lastAt is the start of the latest item, where the
    // next With starts.
    double seqLength = 0, lastAt = 0;
};

struct State {
    // Records sit behind unique_ptr so that a Rec& held further up the call stack stays valid when
    // a callback creates tweens and the vector grows.
    std::vector<std::unique_ptr<Rec>> slots;  // slot 0 stays unused: a zero handle is empty
    std::vector<uint32_t> freeSlots;
    std::vector<uint32_t> order;  // top-level tweens in creation order
    Ease defaultEase = Ease::OutQuad;
    double lastTime = 0;
    bool installed = false;
    // True while callbacks can run from Update's loop; KillAll then leaves slots and order alone.
    bool updating = false;
};

State& St() {
    static State s;
    return s;
}

// Also finds a tween that has finished but whose slot is not freed yet; Live is the stricter
// lookup.
Rec* Find(uint32_t index, uint32_t generation) {
    auto& s = St();
    if (index == 0 || index >= s.slots.size()) return nullptr;
    Rec* r = s.slots[index].get();
    if (!r->used || r->generation != generation) return nullptr;
    return r;
}

Rec* Live(const Tween& t) {
    Rec* r = Find(t.index(), t.generation());
    return r && r->alive ? r : nullptr;
}

uint32_t Allocate() {
    auto& s = St();
    uint32_t index;
    if (!s.freeSlots.empty()) {
        index = s.freeSlots.back();
        s.freeSlots.pop_back();
        // The generation has to survive the reset, or handles to the slot's previous tween would
        // match the new one.
        uint32_t generation = s.slots[index]->generation;
        *s.slots[index] = Rec();
        s.slots[index]->generation = generation;
    } else {
        // Fills slot 0 with a placeholder that is never handed out.
        if (s.slots.empty()) s.slots.push_back(std::make_unique<Rec>());
        index = static_cast<uint32_t>(s.slots.size());
        s.slots.push_back(std::make_unique<Rec>());
    }
    return index;
}

// Frees a slot once: a sequence frees its children with it, and a child that was never dropped from the update
// order (its sequence died before any tween phase saw it) comes up again there, already free.
void FreeSlot(uint32_t index) {
    auto& s = St();
    Rec& r = *s.slots[index];
    if (!r.used) return;
    // Children go first, since resetting the record empties its item list.
    for (auto& item : r.items)
        if (item.kind == Item::Kind::Child) FreeSlot(item.child);
    uint32_t generation = r.generation + 1;
    r = Rec{};
    // A generation that would wrap retires the slot, so an old handle never names a newcomer.
    if (generation == 0) return;
    r.generation = generation;
    s.freeSlots.push_back(index);
}

// Exceptions stop here and are logged, so one throwing callback does not keep the other tweens
// from their update.
void Invoke(const std::function<void()>& fn) {
    if (!fn) return;
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Exception(e);
    } catch (...) {
        Log::Error("tween callback threw a non-standard exception");
    }
}

// Maps NaN, infinity and negative values to 0, so the cycle arithmetic only meets finite lengths
// of 0 or more.
double CheckedSeconds(float seconds, const char* what) {
    if (!std::isfinite(seconds) || seconds < 0.0f) {
        Log::Warning(fmt::format("tween {} {} counts as 0", what, seconds));
        return 0;
    }
    return seconds;
}

// Only marks the record: callers may still be working on it, and the slot is freed later. One
// level of children is enough because sequences do not nest.
void KillRec(Rec& r) {
    r.alive = false;
    for (auto& item : r.items)
        if (item.kind == Item::Kind::Child) St().slots[item.child]->alive = false;
}

// Target or link destroyed (an empty handle is no target).
// A sequence with a link of its own answers to that link only; otherwise to its first child's target.
bool TargetsGone(const Rec& r) {
    if (!r.link.empty() && !r.link.alive()) return true;
    if (r.sequence && !r.link.empty()) return false;
    if (!r.target.empty() && !r.target.alive()) return true;
    if (!r.object.empty() && !r.object.alive()) return true;
    return false;
}

float Axis(Vector3 v, int axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); }

Vector3 ToVector(const float* v) { return {v[0], v[1], v[2]}; }

// t may leave 0..1 for overshooting eases; the weights then simply continue past either rotation.
Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    float d = Quaternion::Dot(a, b);
    // q and -q are the same rotation, so flipping one of them picks the shorter way round.
    if (d < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // For nearly equal rotations sin(theta) approaches 0 and the division below would lose its
    // precision, so a normalized linear blend is used.
    if (d > 0.9995f)
        return Quaternion(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                          a.w + (b.w - a.w) * t)
            .normalized();
    float theta = std::acos(std::min(d, 1.0f));
    float s = std::sin(theta);
    float wa = std::sin((1.0f - t) * theta) / s, wb = std::sin(t * theta) / s;
    return Quaternion(a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb)
        .normalized();
}

// Reads the tweened channel into out[0..comps).
void ReadChannel(Rec& r, float* out) {
    if (r.channel == Channel::Custom) {
        // A getter fills every component it has; a single-axis tween then picks its own, as Alpha
        // does with element 3 of a colour.
        float all[4] = {0, 0, 0, 0};
        r.get(all);
        if (r.axis >= 0)
            out[0] = all[r.axis];
        else
            std::copy(all, all + r.comps, out);
        return;
    }
    Object& o = *r.object;
    Vector3 v = r.channel == Channel::Position        ? o.position()
                : r.channel == Channel::LocalPosition ? o.localPosition()
                                                      : o.localScale();
    if (r.axis >= 0) {
        out[0] = Axis(v, r.axis);
    } else {
        out[0] = v.x;
        out[1] = v.y;
        out[2] = v.z;
    }
}

void WriteChannel(Rec& r, const float* value) {
    if (r.channel == Channel::Custom) {
        if (r.axis >= 0) {
            // The other components are read again at each write, so what other code did to them
            // since the last frame is kept. An alpha tween thus leaves a changed red alone.
            float all[4] = {0, 0, 0, 0};
            r.get(all);
            all[r.axis] = value[0];
            r.set(all);
        } else {
            r.set(value);
        }
        return;
    }
    Object& o = *r.object;
    Vector3 v;
    // As with custom values, the other two axes are read fresh, which lets a MoveX and a MoveY run
    // on one object together.
    if (r.axis >= 0) {
        v = r.channel == Channel::Position        ? o.position()
            : r.channel == Channel::LocalPosition ? o.localPosition()
                                                  : o.localScale();
        (r.axis == 0 ? v.x : (r.axis == 1 ? v.y : v.z)) = value[0];
    } else {
        v = ToVector(value);
    }
    if (r.channel == Channel::Position)
        o.SetPosition(v);
    else if (r.channel == Channel::LocalPosition)
        o.SetLocalPosition(v);
    else
        o.SetLocalScale(v);
}

void BuildShake(Rec& r) {
    // n segments between n + 1 points; the first and the last are the start value.
    int n = std::max(2, static_cast<int>(std::nearbyint(static_cast<double>(r.vibrato) * r.duration)));
    Vector3 base = ToVector(r.start);
    Vector3 strength = ToVector(r.given);
    auto& rng = Random::visual();
    // Every point starts at the base value and the loop changes only points 1 to n - 1, so the
    // shake begins and ends at rest. With vibrato 10 and 0.5 seconds there are 5 segments and 6
    // points.
    r.shakePoints.assign(static_cast<size_t>(n) + 1, base);
    Vector3 d = rng.OnUnitSphere();
    for (int k = 1; k < n; ++k) {
        if (k > 1) {
            // Back the other way, turned about an axis across the swing by up to `randomness` degrees.
            float angle = rng.Range(-r.randomness, r.randomness);
            Vector3 across = Vector3::Cross(d, rng.OnUnitSphere());
            // If the random vector is almost parallel to d, the cross product gives no usable
            // axis. Up is tried next, and right covers the case where d itself is vertical.
            if (across.magnitude() < 1e-4f) across = Vector3::Cross(d, Vector3::up());
            if (across.magnitude() < 1e-4f) across = Vector3::right();
            d = Quaternion::AngleAxis(angle, across.normalized()) * (-d);
        }
        // With 5 segments the strength goes 0.8, 0.6, 0.4, 0.2 at the inner points.
        float fade = r.fadeOut ? 1.0f - static_cast<float>(k) / static_cast<float>(n) : 1.0f;
        r.shakePoints[static_cast<size_t>(k)] = base + Vector3::Scale(strength, d) * fade;
    }
}

// Takes the start values; false when a getter threw (the tween is killed).
bool Begin(Rec& r) {
    // Set before anything is read, so start values are taken once; later loops reuse them.
    r.begun = true;
    if (r.sequence) return true;
    try {
        if (r.channel == Channel::LocalRotation) {
            r.startRot = r.object->localRotation();
            // The end is kept as a rotation, not as angles, so the turn takes the shorter way and
            // a full turn shows no motion.
            Quaternion e = Quaternion::Euler(ToVector(r.given));
            r.endRot = r.relative ? r.startRot * e : e;
            return true;
        }
        ReadChannel(r, r.start);
    } catch (const std::exception& e) {
        Log::Exception(e);
        KillRec(r);
        return false;
    }
    // With a start of 2 and a given value of 3, the end is 5 when relative and 3 otherwise. For
    // Punch and Shake the given value is a strength, so their end is the start.
    for (int i = 0; i < r.comps; ++i) {
        if (r.shape == Shape::Lerp || r.shape == Shape::Jump)
            r.end[i] = r.relative ? r.start[i] + r.given[i] : r.given[i];
        else
            r.end[i] = r.start[i];
    }
    if (r.shape == Shape::Shake) BuildShake(r);
    return true;
}

// Writes the value at eased time e; false when the setter threw (the tween is killed).
bool WriteAt(Rec& r, float e) {
    float v[4] = {0, 0, 0, 0};
    if (r.channel == Channel::LocalRotation) {
        try {
            // At exactly 1 the stored end is written as it is, without the rounding of an
            // interpolation; the Lerp and Jump cases below do the same.
            r.object->SetLocalRotation(e == 1.0f ? r.endRot : SlerpUnclamped(r.startRot, r.endRot, e));
        } catch (const std::exception& ex) {
            Log::Exception(ex);
            KillRec(r);
            return false;
        }
        return true;
    }
    switch (r.shape) {
        case Shape::Lerp:
            for (int i = 0; i < r.comps; ++i) v[i] = e == 1.0f ? r.end[i] : r.start[i] + (r.end[i] - r.start[i]) * e;
            break;
        case Shape::Punch: {
            // vibrato counts half waves, and their height falls in a straight line to 0. With
            // vibrato 2, e = 0.25 gives k = 0.75, and e = 0.75 gives -0.25 times elasticity.
            // Elasticity 0 therefore removes the swings to the opposite side.
            float s = std::sin(Mathf::PI * static_cast<float>(r.vibrato) * e);
            float k = (1.0f - e) * s * (s < 0.0f ? r.elasticity : 1.0f);
            for (int i = 0; i < r.comps; ++i) v[i] = e >= 1.0f ? r.start[i] : r.start[i] + r.given[i] * k;
            break;
        }
        case Shape::Shake: {
            size_t n = r.shakePoints.size() - 1;
            double seg = static_cast<double>(e) * static_cast<double>(n);
            // With 5 segments, e = 0.5 gives seg = 2.5, so segment 2 is blended halfway. The
            // limits keep i and i + 1 valid when an ease overshoots.
            size_t i = std::min(n - 1, static_cast<size_t>(std::max(0.0, std::floor(seg))));
            float f = static_cast<float>(seg - static_cast<double>(i));
            Vector3 p = e >= 1.0f ? r.shakePoints[n]
                                  : Vector3::LerpUnclamped(r.shakePoints[i], r.shakePoints[i + 1], f);
            v[0] = p.x;
            v[1] = p.y;
            v[2] = p.z;
            break;
        }
        case Shape::Jump: {
            for (int i = 0; i < 3; ++i) v[i] = e == 1.0f ? r.end[i] : r.start[i] + (r.end[i] - r.start[i]) * e;
            // Each hop is the parabola 4f(1 - f), which peaks at 1 in its middle. With 2 jumps, e
            // = 0.25 gives f = 0.5, so the full power is added to y on top of the straight path.
            float u = e * static_cast<float>(r.jumps);
            float f = u - std::floor(u);
            // An ease that overshoots 1 would otherwise begin another hop.
            if (e >= 1.0f) f = 0.0f;
            v[1] += r.power * 4.0f * f * (1.0f - f);
            break;
        }
    }
    try {
        WriteChannel(r, v);
    } catch (const std::exception& ex) {
        Log::Exception(ex);
        KillRec(r);
        return false;
    }
    return true;
}

// -1 stands for endless; any other result is at least 1.
int TotalLoops(const Rec& r) { return r.loops < 0 ? -1 : std::max(1, r.loops); }

// The eased time the tween ends on: the end, or for a yoyo whose last cycle runs backwards, the start.
float FinalEased(const Rec& r, int64_t lastCycle) {
    // Cycles count from 0: a yoyo of 2 loops has last cycle 1 and ends at the start value, one of
    // 3 loops ends at the end value.
    bool backwards = r.mode == LoopMode::Yoyo && (lastCycle % 2) == 1;
    return backwards ? 0.0f : 1.0f;
}

// One cycle's length (a sequence: its children's span), and the whole length with the delay.
double CycleLength(const Rec& r) { return r.sequence ? r.seqLength : r.duration; }
// The time a child takes up in its sequence: a delay of 0.5 and 3 loops of 1 second make 3.5.
double ChildLength(const Rec& r) { return r.delay + CycleLength(r) * std::max(1, r.loops); }

bool GotoTime(Rec& r, double t);

// Finishes a child at once: start values if it never began, its end value, its OnDone.
void FinishChild(Rec& child) {
    if (!child.begun && !Begin(child)) return;
    int64_t last = child.loops < 0 ? child.cycle : TotalLoops(child) - 1;
    // Goes straight to the final value; the child's per-update and rewind callbacks are not run.
    if (!WriteAt(child, FinalEased(child, last))) return;
    Invoke(child.onDone);
}

bool ChildTargetsGone(Rec& child) {
    if (!TargetsGone(child)) return false;
    child.alive = false;  // dropped; its slot keeps its time
    return true;
}

// Runs the sequence's items up to cycle-local time `cur`. False when the sequence died meanwhile.
bool ProcessItems(Rec& seq, double cur) {
    auto& s = St();
    for (size_t i = 0; i < seq.items.size(); ++i) {
        Item& item = seq.items[i];
        // Items are visited in insertion order. The tolerance lets an item placed right at the end
        // of the cycle still run in that cycle.
        if (item.done || item.at > cur + kEps) continue;
        switch (item.kind) {
            case Item::Kind::Wait:
                item.done = true;
                break;
            case Item::Kind::Callback:
                // Marked before the call, so that a callback which completes this sequence does
                // not run a second time from CompleteRec.
                item.done = true;
                Invoke(item.fn);
                break;
            case Item::Kind::Child: {
                Rec& child = *s.slots[item.child];
                if (!child.alive || ChildTargetsGone(child)) {
                    item.done = true;
                    break;
                }
                // May lie past the child's own length after a long frame; GotoTime then writes the
                // exact final value.
                double local = cur - item.at;
                bool finished = GotoTime(child, local);
                // Only children past their delay count as begun, so a rewind does not touch those
                // that have written nothing.
                if (local + kEps >= child.delay) item.began = true;
                if (!child.alive) {  // a setter or getter threw
                    child.alive = false;
                    item.done = true;
                    break;
                }
                // A finished child stays alive, because a looping sequence plays it again in the
                // next cycle.
                if (finished) {
                    item.done = true;
                    Invoke(child.onDone);
                }
                break;
            }
        }
        // A callback or setter may have killed the sequence; the remaining items must then not
        // run.
        if (!seq.alive) return false;
    }
    return true;
}

// Starts a new cycle of a restart-looping sequence: children that began are set back, last first.
bool RewindSequence(Rec& seq) {
    auto& s = St();
    // Last first, so that the earliest start value is the one that remains. For a move from 0 to 1
    // followed by one from 1 to 2, the rewind writes 1 and then 0.
    for (size_t i = seq.items.size(); i-- > 0;) {
        Item& item = seq.items[i];
        if (item.kind == Item::Kind::Child && item.began) {
            Rec& child = *s.slots[item.child];
            if (child.alive && !ChildTargetsGone(child)) {
                // `begun` stays set, so the next cycle replays from the same start values instead
                // of reading them again.
                child.cycle = 0;
                if (child.begun && WriteAt(child, 0.0f)) Invoke(child.onRewound);
            }
        }
        item.done = false;
        item.began = false;
        if (!seq.alive) return false;
    }
    return true;
}

// Moves a tween to local time t (its delay included). True when it reached its end (the caller runs OnDone).
bool GotoTime(Rec& r, double t) {
    // Set before the delay check: a sequence that is only waiting out its delay is already closed
    // to new items.
    r.updated = true;
    // Nothing is read during the delay, so the start value is whatever the target holds when the
    // delay ends.
    if (t + kEps < r.delay) return false;
    if (!r.begun && !Begin(r)) return false;
    double local = t - r.delay;
    double d = CycleLength(r);
    int loops = TotalLoops(r);

    if (r.sequence) {
        // A sequence without length runs its items once and is finished, whatever its loop count;
        // this also keeps the division below away from 0.
        if (d <= kEps) {
            if (!ProcessItems(r, d)) return false;
            Invoke(r.onEach);
            return r.alive;
        }
        // With a length of 2, local time 5 lies in cycle 2. If there are only 2 loops, that is
        // past the end, so the target becomes the last cycle, 1, and it is played to its end.
        int64_t target = static_cast<int64_t>(std::floor((local + kEps) / d));
        bool ends = loops > 0 && target >= loops;
        if (ends) target = loops - 1;
        int crossed = 0;
        // Every crossed cycle is played to its end and set back, so a long frame still runs the
        // callbacks of the cycles it passes.
        while (r.cycle < target) {
            if (++crossed > kMaxCyclesPerUpdate) {
                r.cycle = target;
                // The flags of the abandoned cycle are cleared so that the target cycle plays all
                // its items.
                for (auto& item : r.items) item.done = item.began = false;
                break;
            }
            if (!ProcessItems(r, d) || !RewindSequence(r)) return false;
            ++r.cycle;
            Invoke(r.onRewound);
            if (!r.alive) return false;
        }
        // On the last step the full length is used, not the local time, so that every item reaches
        // its end.
        double cur = ends ? d : std::min(d, local - static_cast<double>(r.cycle) * d);
        if (!ProcessItems(r, cur)) return false;
        Invoke(r.onEach);
        return ends && r.alive;
    }

    // A tween without duration writes its final value in one step and finishes, even when set to
    // loop endlessly.
    if (d <= kEps) {
        int64_t last = loops < 0 ? 0 : loops - 1;
        if (!WriteAt(r, FinalEased(r, last))) return false;
        Invoke(r.onEach);
        return r.alive;
    }
    // The whole run is over: with 3 loops of 1 second, local time 3 ends on cycle 2 instead of
    // opening a cycle 3.
    if (loops > 0 && local + kEps >= d * loops) {
        if (!WriteAt(r, FinalEased(r, loops - 1))) return false;
        Invoke(r.onEach);
        return r.alive;
    }
    // With a duration of 2, local time 5 gives cycle 2 and u = 0.5.
    int64_t c = static_cast<int64_t>(std::floor((local + kEps) / d));
    // The tolerance can put c one cycle ahead of the local time by a hair, which would make u
    // slightly negative.
    double u = std::clamp((local - static_cast<double>(c) * d) / d, 0.0, 1.0);
    if (c != r.cycle) {
        // However many cycles one frame crosses, a plain tween reports a single rewind, where a
        // sequence reports one for each cycle it plays through.
        bool rewound = c > r.cycle && r.mode == LoopMode::Restart;
        r.cycle = c;
        if (rewound) {
            Invoke(r.onRewound);
            if (!r.alive) return false;
        }
    }
    float fu = static_cast<float>(u);
    // Odd yoyo cycles mirror the time before easing, so the way back retraces the same curve: 0.25
    // into the cycle is eased as 0.75.
    if (r.mode == LoopMode::Yoyo && (c % 2) == 1) fu = 1.0f - fu;
    if (!WriteAt(r, EaseValue(r.ease, fu))) return false;
    Invoke(r.onEach);
    return false;
}

void Advance(Rec& r, double scaledDt, double realDt) {
    // Checked before anything is written, so a destroyed target is not touched. The tween ends
    // without its OnDone.
    if (TargetsGone(r)) {
        KillRec(r);
        return;
    }
    r.elapsed += r.realTime ? realDt : scaledDt;
    if (GotoTime(r, r.elapsed) && r.alive) {
        // Killed before the callback, so OnDone sees an inactive tween and cannot finish it a
        // second time.
        KillRec(r);
        r.alive = false;
        Invoke(r.onDone);
    }
}

// Skips any remaining delay and loops. A tween that has not begun takes its start values now,
// because relative ends and yoyo ends depend on them.
void CompleteRec(Rec& r) {
    if (TargetsGone(r)) {
        KillRec(r);
        return;
    }
    if (!r.begun && !Begin(r)) return;
    r.updated = true;
    if (r.sequence) {
        auto& s = St();
        // Every remaining item of this cycle, in order: children to their end, skipped calls run.
        for (auto& item : r.items) {
            if (item.done) continue;
            // Marked first, so that a callback which completes the sequence again does not repeat
            // this item.
            item.done = true;
            if (item.kind == Item::Kind::Callback) {
                Invoke(item.fn);
            } else if (item.kind == Item::Kind::Child) {
                Rec& child = *s.slots[item.child];
                if (child.alive && !ChildTargetsGone(child)) FinishChild(child);
            }
            if (!r.alive) return;
        }
    } else {
        // An endless tween ends with its current cycle: a yoyo in cycle 3 finishes at the start
        // value.
        int64_t last = r.loops < 0 ? r.cycle : TotalLoops(r) - 1;
        if (!WriteAt(r, FinalEased(r, last))) return;
    }
    KillRec(r);
    Invoke(r.onDone);
}

void Update() {
    auto& s = St();
    int64_t frame = Time::frameCount();
    double now = Time::timeDouble();
    double scaledDt = now - s.lastTime;
    // Written as a negation so that NaN also gives 0; a clock that went backwards leaves tweens
    // where they are.
    if (!(scaledDt >= 0)) scaledDt = 0;
    s.lastTime = now;
    double realDt = Time::unscaledDelta();
    s.updating = true;
    // Tweens created during this phase are appended and wait for the next frame.
    size_t count = s.order.size();
    for (size_t i = 0; i < count; ++i) {
        Rec& r = *s.slots[s.order[i]];
        // Children are skipped here because their sequence moves them.
        if (!r.alive || r.parent != 0 || r.createdFrame >= frame) continue;
        Advance(r, scaledDt, realDt);
    }
    s.updating = false;
    // Drop finished and adopted entries; free the slots of dead top-level tweens (with their children).
    size_t w = 0;
    // Compacts the list in place and keeps creation order. Children adopted by a sequence leave it
    // for good, and this is also where tweens killed between or during updates lose their slots.
    for (size_t i = 0; i < s.order.size(); ++i) {
        uint32_t index = s.order[i];
        Rec& r = *s.slots[index];
        if (r.parent != 0 || !r.used) continue;
        if (!r.alive) {
            FreeSlot(index);
            continue;
        }
        s.order[w++] = index;
    }
    s.order.resize(w);
}

void ResetTweens() {
    Tweens::KillAll();
    // Takes the clock as it stands now, so that the next update does not count a jump in time as
    // elapsed.
    St().lastTime = Time::timeDouble();
}

Tween Create(Channel channel, Shape shape, int axis, int comps, Object* object, Ref<EngineObject> target,
             const float* given, float duration) {
    // The first tween created installs the frame hook; no separate setup call is needed.
    InstallTweenModule();
    uint32_t index = Allocate();
    Rec& r = *St().slots[index];
    r.used = true;
    r.alive = true;
    r.channel = channel;
    r.shape = shape;
    r.axis = axis;
    r.comps = comps;
    if (object) {
        r.object = Ref<Object>(object);
        r.target = Ref<EngineObject>(object);
    } else {
        r.target = std::move(target);
    }
    // Copies four floats whatever `comps` says, so callers have to pass an array of four.
    if (given) std::copy(given, given + 4, r.given);
    r.duration = CheckedSeconds(duration, "duration");
    // Punch and Shake shape their own fading, so they start out Linear. The default ease is read
    // here, so changing it later leaves existing tweens as they are.
    r.ease = shape == Shape::Punch || shape == Shape::Shake ? Ease::Linear : St().defaultEase;
    r.createdFrame = Time::frameCount();
    St().order.push_back(index);
    return Tween(index, r.generation);
}

Tween TransformTween(Channel channel, int axis, Object& target, Vector3 end, float duration) {
    float g[4] = {end.x, end.y, end.z, 0};
    // Moves the chosen component to element 0, where single-axis tweens expect it.
    if (axis >= 0) g[0] = Axis(end, axis);
    return Create(channel, Shape::Lerp, axis, axis >= 0 ? 1 : 3, &target, {}, g, duration);
}

Tween AxisTween(Channel channel, int axis, Object& target, float end, float duration) {
    float g[4] = {end, 0, 0, 0};
    return Create(channel, Shape::Lerp, axis, 1, &target, {}, g, duration);
}

Tween CustomTween(Ref<EngineObject> target, int comps, int axis, std::function<void(float*)> get,
                  std::function<void(const float*)> set, const float* given, float duration) {
    Tween t = Create(Channel::Custom, Shape::Lerp, axis, comps, nullptr, std::move(target), given, duration);
    // The tween was created a line earlier, so the lookup succeeds. The accessors can be set
    // afterwards because no update runs before this returns.
    Rec& r = *Live(t);
    r.get = std::move(get);
    r.set = std::move(set);
    return t;
}

// Warns and gives null for a sequence child: it runs only as part of its sequence.
Rec* Controllable(const Tween& t, const char* what) {
    Rec* r = Live(t);
    if (r && r->parent != 0) {
        Log::Warning(std::string("tween ") + what + " ignored: the tween belongs to a sequence");
        return nullptr;
    }
    return r;
}

}  // namespace

// ======================= Tween =======================

Tween& Tween::Ease(qf::Ease ease) {
    if (Rec* r = Live(*this)) r->ease = ease;
    return *this;
}

Tween& Tween::Loops(int count, LoopMode mode) {
    Rec* r = Live(*this);
    if (!r) return *this;
    // Sequences have no backward playback: between cycles RewindSequence only sets the children
    // back.
    if (r->sequence && mode == LoopMode::Yoyo) {
        Log::Warning("a sequence cannot yoyo: it loops as restart");
        mode = LoopMode::Restart;
    }
    if (count == 0 || count < -1) {
        Log::Warning("tween loops " + std::to_string(count) + " counts as 1");
        count = 1;
    }
    r->loops = count;
    r->mode = mode;
    return *this;
}

Tween& Tween::Delay(float seconds) {
    // Set delay and loops before adding a tween to a sequence, since AddChild measures its length
    // at that moment.
    if (Rec* r = Live(*this)) r->delay = CheckedSeconds(seconds, "delay");
    return *this;
}

Tween& Tween::Relative(bool relative) {
    // Takes effect only until the tween begins, when the end value is worked out.
    if (Rec* r = Live(*this)) r->relative = relative;
    return *this;
}

Tween& Tween::Link(Object& object) {
    return Link(Ref<EngineObject>(&object));
}

Tween& Tween::Link(Ref<EngineObject> object) {
    if (Rec* r = Live(*this)) r->link = std::move(object);
    return *this;
}

Tween& Tween::RealTime(bool realTime) {
    // Only the flag of a top-level tween matters; children follow the clock of their sequence.
    if (Rec* r = Live(*this)) r->realTime = realTime;
    return *this;
}

Tween& Tween::OnDone(std::function<void()> fn) {
    if (Rec* r = Live(*this)) r->onDone = std::move(fn);
    return *this;
}

Tween& Tween::OnEachUpdate(std::function<void()> fn) {
    if (Rec* r = Live(*this)) r->onEach = std::move(fn);
    return *this;
}

Tween& Tween::OnRewound(std::function<void()> fn) {
    if (Rec* r = Live(*this)) r->onRewound = std::move(fn);
    return *this;
}

void Tween::Kill(bool complete) {
    if (complete) {
        Complete();
        return;
    }
    // The value stays where the last update left it, and OnDone does not run.
    if (Rec* r = Controllable(*this, "kill")) KillRec(*r);
}

void Tween::Complete() {
    if (Rec* r = Controllable(*this, "complete")) CompleteRec(*r);
}

bool Tween::active() const {
    return Live(*this) != nullptr;
}

bool Tween::isSequence() const {
    Rec* r = Find(index_, generation_);
    return r && r->sequence;
}

float Tween::duration() const {
    // The length of one cycle, without delay or loops. It can still be read after the tween has
    // finished, until its slot is freed.
    Rec* r = Find(index_, generation_);
    return r ? static_cast<float>(CycleLength(*r)) : 0.0f;
}

namespace {

// The sequence to add to, or null (with a warning when the sequence is locked or this is no sequence).
Rec* OpenSequence(const Tween& t, const char* what) {
    Rec* s = Live(t);
    if (!s) return nullptr;
    if (!s->sequence) {
        Log::Warning(std::string("tween ") + what + " ignored: not a sequence");
        return nullptr;
    }
    if (s->updated || s->begun) {
        Log::Warning(std::string("sequence ") + what + " ignored: the sequence has already started");
        return nullptr;
    }
    return s;
}

// Hands the child over by setting its parent. Its entry in the update order stays behind until the
// next sweep, and Update skips it until then.
bool AddChild(Rec& seq, uint32_t seqIndex, Tween child, bool with) {
    Rec* c = Live(child);
    if (!c) return false;
    if (c->sequence) {
        Log::Warning("a sequence cannot hold another sequence: the child was ignored");
        return false;
    }
    if (c->parent != 0) {
        Log::Warning("the tween already belongs to a sequence: the child was ignored");
        return false;
    }
    if (c->updated) {
        Log::Warning("the tween has already started: the child was ignored");
        return false;
    }
    if (c->loops < 0) {
        Log::Warning("an endless tween inside a sequence plays one cycle");
        c->loops = 1;
    }
    c->parent = seqIndex;
    Item item;
    item.kind = Item::Kind::Child;
    item.child = child.index();
    // After Then(1 s) and With(2 s), both start at 0 and the sequence is 2 long, so another Then
    // starts at 2.
    item.at = with ? seq.lastAt : seq.seqLength;
    bool first = std::none_of(seq.items.begin(), seq.items.end(),
                              [](const Item& i) { return i.kind == Item::Kind::Child; });
    // The sequence lives as long as its first child's target, unless it gets a link of its own. A
    // later child losing its target only drops that child.
    if (first && seq.target.empty()) seq.target = c->target;
    seq.lastAt = item.at;
    // The max matters for With, whose child may end before the rest does.
    seq.seqLength = std::max(seq.seqLength, item.at + ChildLength(*c));
    seq.items.push_back(std::move(item));
    return true;
}

// A tween offered to a sequence that refuses it (locked, or itself a sequence) does nothing either: it is killed
// rather than left to run on its own, since the caller meant it to play only as part of the sequence.
void Refuse(Tween tween) {
    Rec* c = Live(tween);
    // Leaves alone a tween that is already running or already belongs to a sequence.
    if (c && c->parent == 0 && !c->updated) KillRec(*c);
}

}  // namespace

Tween& Tween::Then(Tween tween) {
    Rec* s = OpenSequence(*this, "Then");
    if (!s || !AddChild(*s, index_, tween, false)) {
        // If this handle no longer names a live tween, the offered tween is not killed and plays
        // on its own.
        if (Live(*this)) Refuse(tween);
    }
    return *this;
}

Tween& Tween::With(Tween tween) {
    Rec* s = OpenSequence(*this, "With");
    if (!s || !AddChild(*s, index_, tween, true)) {
        if (Live(*this)) Refuse(tween);
    }
    return *this;
}

Tween& Tween::Wait(float seconds) {
    if (Rec* s = OpenSequence(*this, "Wait")) {
        Item item;
        item.kind = Item::Kind::Wait;
        item.at = s->seqLength;
        // A With after this starts together with the wait, not after it.
        s->lastAt = item.at;
        s->seqLength += CheckedSeconds(seconds, "wait");
        s->items.push_back(std::move(item));
    }
    return *this;
}

Tween& Tween::Call(std::function<void()> fn) {
    if (Rec* s = OpenSequence(*this, "Call")) {
        Item item;
        item.kind = Item::Kind::Callback;
        // A callback takes no time: seqLength is unchanged, so the next item starts at the same
        // moment.
        item.at = s->seqLength;
        item.fn = std::move(fn);
        s->lastAt = item.at;
        s->items.push_back(std::move(item));
    }
    return *this;
}

// ======================= Tweens =======================

Tween Tweens::Move(Object& target, qf::Vector3 end, float duration) {
    return TransformTween(Channel::Position, -1, target, end, duration);
}
Tween Tweens::MoveX(Object& target, float end, float duration) {
    return AxisTween(Channel::Position, 0, target, end, duration);
}
Tween Tweens::MoveY(Object& target, float end, float duration) {
    return AxisTween(Channel::Position, 1, target, end, duration);
}
Tween Tweens::MoveZ(Object& target, float end, float duration) {
    return AxisTween(Channel::Position, 2, target, end, duration);
}
Tween Tweens::LocalMove(Object& target, qf::Vector3 end, float duration) {
    return TransformTween(Channel::LocalPosition, -1, target, end, duration);
}
Tween Tweens::LocalMoveX(Object& target, float end, float duration) {
    return AxisTween(Channel::LocalPosition, 0, target, end, duration);
}
Tween Tweens::LocalMoveY(Object& target, float end, float duration) {
    return AxisTween(Channel::LocalPosition, 1, target, end, duration);
}
Tween Tweens::LocalMoveZ(Object& target, float end, float duration) {
    return AxisTween(Channel::LocalPosition, 2, target, end, duration);
}
Tween Tweens::Scale(Object& target, qf::Vector3 end, float duration) {
    return TransformTween(Channel::LocalScale, -1, target, end, duration);
}
Tween Tweens::Scale(Object& target, float end, float duration) {
    return TransformTween(Channel::LocalScale, -1, target, {end, end, end}, duration);
}
Tween Tweens::ScaleX(Object& target, float end, float duration) {
    return AxisTween(Channel::LocalScale, 0, target, end, duration);
}
Tween Tweens::ScaleY(Object& target, float end, float duration) {
    return AxisTween(Channel::LocalScale, 1, target, end, duration);
}
Tween Tweens::ScaleZ(Object& target, float end, float duration) {
    return AxisTween(Channel::LocalScale, 2, target, end, duration);
}

Tween Tweens::LocalRotate(Object& target, qf::Vector3 endEuler, float duration) {
    float g[4] = {endEuler.x, endEuler.y, endEuler.z, 0};
    return Create(Channel::LocalRotation, Shape::Lerp, -1, 3, &target, {}, g, duration);
}

Tween Tweens::Jump(Object& target, qf::Vector3 end, float power, int jumps, float duration) {
    float g[4] = {end.x, end.y, end.z, 0};
    Tween t = Create(Channel::Position, Shape::Jump, -1, 3, &target, {}, g, duration);
    Rec& r = *Live(t);
    // Checked here because a power that is not finite would spread into the y position.
    r.power = std::isfinite(power) ? power : 0.0f;
    r.jumps = std::max(1, jumps);
    return t;
}

Tween Tweens::PunchScale(Object& target, qf::Vector3 punch, float duration, int vibrato, float elasticity) {
    float g[4] = {punch.x, punch.y, punch.z, 0};
    Tween t = Create(Channel::LocalScale, Shape::Punch, -1, 3, &target, {}, g, duration);
    Rec& r = *Live(t);
    // With vibrato 0 the sine stays at 0, so the value does not move for the whole duration.
    r.vibrato = std::max(0, vibrato);
    r.elasticity = Mathf::Clamp01(std::isfinite(elasticity) ? elasticity : 1.0f);
    return t;
}

Tween Tweens::ShakeScale(Object& target, float duration, qf::Vector3 strength, int vibrato, float randomness,
                         bool fadeOut) {
    float g[4] = {strength.x, strength.y, strength.z, 0};
    Tween t = Create(Channel::LocalScale, Shape::Shake, -1, 3, &target, {}, g, duration);
    Rec& r = *Live(t);
    // Even with vibrato 0, BuildShake makes two segments, which is one swing out and back.
    r.vibrato = std::max(0, vibrato);
    r.randomness = std::isfinite(randomness) ? Mathf::Clamp(randomness, 0.0f, 180.0f) : 0.0f;
    r.fadeOut = fadeOut;
    return t;
}

// The target only decides how long the tween lives: once it is destroyed the tween stops. With an
// empty reference, only a link can end it this way.
Tween Tweens::Float(Ref<EngineObject> target, std::function<float()> get, std::function<void(float)> set,
                    float end, float duration) {
    float g[4] = {end, 0, 0, 0};
    return CustomTween(
        std::move(target), 1, -1, [get = std::move(get)](float* out) { out[0] = get(); },
        [set = std::move(set)](const float* v) { set(v[0]); }, g, duration);
}

Tween Tweens::Vector2(Ref<EngineObject> target, std::function<qf::Vector2()> get,
                      std::function<void(qf::Vector2)> set, qf::Vector2 end, float duration) {
    float g[4] = {end.x, end.y, 0, 0};
    return CustomTween(
        std::move(target), 2, -1,
        [get = std::move(get)](float* out) {
            qf::Vector2 v = get();
            out[0] = v.x;
            out[1] = v.y;
        },
        [set = std::move(set)](const float* v) { set({v[0], v[1]}); }, g, duration);
}

Tween Tweens::Vector3(Ref<EngineObject> target, std::function<qf::Vector3()> get,
                      std::function<void(qf::Vector3)> set, qf::Vector3 end, float duration) {
    float g[4] = {end.x, end.y, end.z, 0};
    return CustomTween(
        std::move(target), 3, -1,
        [get = std::move(get)](float* out) {
            qf::Vector3 v = get();
            out[0] = v.x;
            out[1] = v.y;
            out[2] = v.z;
        },
        [set = std::move(set)](const float* v) { set({v[0], v[1], v[2]}); }, g, duration);
}

namespace {
// Presents a colour as four floats in r, g, b, a order, so Color and Alpha share one pair of
// accessors.
std::function<void(float*)> ColorGetter(std::function<qf::Color()> get) {
    return [get = std::move(get)](float* out) {
        qf::Color c = get();
        out[0] = c.r;
        out[1] = c.g;
        out[2] = c.b;
        out[3] = c.a;
    };
}
std::function<void(const float*)> ColorSetter(std::function<void(qf::Color)> set) {
    return [set = std::move(set)](const float* v) { set({v[0], v[1], v[2], v[3]}); };
}
}  // namespace

Tween Tweens::Color(Ref<EngineObject> target, std::function<qf::Color()> get, std::function<void(qf::Color)> set,
                    qf::Color end, float duration) {
    float g[4] = {end.r, end.g, end.b, end.a};
    return CustomTween(std::move(target), 4, -1, ColorGetter(std::move(get)),
                                  ColorSetter(std::move(set)), g, duration);
}

Tween Tweens::Alpha(Ref<EngineObject> target, std::function<qf::Color()> get, std::function<void(qf::Color)> set,
                    float endAlpha, float duration) {
    float g[4] = {endAlpha, 0, 0, 0};
    // One component at axis 3: the whole colour is read, only its alpha replaced, and the whole
    // colour written back.
    return CustomTween(std::move(target), 1, 3, ColorGetter(std::move(get)),
                                  ColorSetter(std::move(set)), g, duration);
}

Tween Tweens::Sequence() {
    Tween t = Create(Channel::None, Shape::Lerp, -1, 0, nullptr, {}, nullptr, 0.0f);
    // Turns the empty record into a sequence before any update sees it. The duration stays 0, as
    // the length comes from the items.
    Live(t)->sequence = true;
    return t;
}

void Tweens::SetDefaultEase(qf::Ease ease) {
    St().defaultEase = ease;
}

qf::Ease Tweens::defaultEase() {
    return St().defaultEase;
}

// Sequences and their children are each counted.
int Tweens::activeCount() {
    int n = 0;
    for (auto& r : St().slots)
        if (r && r->used && r->alive) ++n;
    return n;
}

void Tweens::KillAll() {
    auto& s = St();
    for (size_t i = 1; i < s.slots.size(); ++i)
        if (s.slots[i]->used && s.slots[i]->parent == 0) {
            KillRec(*s.slots[i]);
            // During an update, the records and the order list are still in use further up the
            // stack, so freeing is left to the sweep at the end of Update.
            if (!s.updating) FreeSlot(static_cast<uint32_t>(i));
        }
    if (!s.updating) s.order.clear();
}

void InstallTweenModule() {
    auto& s = St();
    if (s.installed) return;
    s.installed = true;
    // Starts from the current time, so the first update does not count everything before the first
    // tween as elapsed.
    s.lastTime = Time::timeDouble();
    Engine::AddHook(FrameHook::Tweens, Update);
    RegisterEngineModule("tweens", ResetTweens, [] { Tweens::KillAll(); });
}

}  // namespace qf
