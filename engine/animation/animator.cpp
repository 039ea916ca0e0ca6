// The Animator: parameters, transitions, clip time, events, keys, curves, reset and pose restore.
#include "engine/animation/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/content/scene.h"
#include "engine/content/template.h"
#include "engine/frame/engine.h"
#include "engine/frame/modules.h"
#include "engine/frame/clock.h"
#include "engine/object/world.h"

namespace qf {

namespace {

// Slack for comparing clip times, in seconds. It is divided by the clip length before use: for a 2
// second clip it becomes 5e-7 in normalised time.
constexpr double kToleranceSeconds = 1e-6;
// Bounds the work when a very short or very fast looping clip passes many loops in one update.
constexpr int64_t kMaxLoopsPerUpdate = 64;

struct AnimationState {
    std::vector<Ref<Animator>> animators;  // creation order
    bool hookInstalled = false;
};
AnimationState& Anim() {
    // Never deleted, so it outlives static objects destroyed at exit.
    static auto* s = new AnimationState();
    return *s;
}

}  // namespace

// Per-animator playback data. floats and bools both have a slot for every parameter, so one
// parameter index works in either. handlers, curveTargets and curvesResolved are indexed by state.
// Rt() keeps all of them matched to graph.
struct Animator::Runtime {
    std::shared_ptr<const AnimGraph> graph;  // kept alive while the runtime uses it
    std::vector<float> floats;
    std::vector<uint8_t> bools;  // flags and triggers
    int state = 0;
    bool needsEntry = true;
    double time = 0;         // normalised time accumulated in the state, loops counted
    bool closedStart = true;  // right after an entry the first advance includes time 0
    // After an advance stopped at an event: the occurrences up to (resumeLoop, resumeMark) were delivered.
    bool resume = false;
    int64_t resumeLoop = 0;
    int resumeMark = 0;
    uint64_t generation = 0;  // bumped by every reset and state entry
    std::vector<std::vector<std::unique_ptr<AnimStateHandler>>> handlers;
    std::vector<std::vector<Ref<Object>>> curveTargets;
    std::vector<uint8_t> curvesResolved;
    // Parameter ids already reported. Neither a reset nor a new controller clears it, so a wrong
    // id in a per-frame call logs once per animator.
    std::vector<int32_t> warned;
};

Animator::Animator() = default;
// Copies only the settings, besides the base. The runtime is not shared; the copy builds its own,
// with its own handler instances, at its first Rt().
Animator::Animator(const Animator& o) : Component(o), controller_(o.controller_), speed_(o.speed_) {}
Animator::~Animator() = default;

// Creates the runtime on first use and rebuilds it whenever controller_ points to another graph.
// Code that uses rt_ directly must have come through here first.
Animator::Runtime& Animator::Rt() {
    if (!rt_) rt_ = std::make_unique<Runtime>();
    if (rt_->graph != controller_) {
        Runtime& r = *rt_;
        r.graph = controller_;
        r.handlers.clear();
        r.curveTargets.clear();
        r.curvesResolved.clear();
        if (r.graph) {
            for (auto& st : r.graph->states()) {
                std::vector<std::unique_ptr<AnimStateHandler>> list;
                // Cloning gives this animator its own handler state; the prototype in the shared
                // graph stays const.
                for (auto& h : st.handlers) list.push_back(h.entry->clone(*h.prototype));
                r.handlers.push_back(std::move(list));
            }
            r.curveTargets.resize(r.graph->states().size());
            r.curvesResolved.assign(r.graph->states().size(), 0);
        }
        ResetRuntime();
    }
    return *rt_;
}

// Needs rt_ to exist. Handler instances and resolved curve targets survive, and no exit or entry
// callback runs here; needsEntry makes the next Advance enter the default state. Raising
// generation tells loops further up the call stack that their state is gone.
void Animator::ResetRuntime() {
    Runtime& r = *rt_;
    ++r.generation;
    r.needsEntry = true;
    r.time = 0;
    r.closedStart = true;
    r.resume = false;
    r.floats.clear();
    r.bools.clear();
    if (!r.graph) {
        r.state = 0;
        return;
    }
    r.state = r.graph->defaultState();
    for (auto& p : r.graph->parameters()) {
        r.floats.push_back(p.defaultFloat);
        // Each parameter pushes to both arrays whatever its kind, which keeps the indexes aligned.
        r.bools.push_back(p.kind == AnimParamKind::Flag && p.defaultFlag ? 1 : 0);
    }
}

void Animator::SetController(std::shared_ptr<const AnimGraph> graph) {
    controller_ = std::move(graph);
    // Applies the change at once, with parameters back at the new graph's defaults. Setting the
    // graph already in use changes nothing.
    Rt();
}

void Animator::SetSpeed(float value) {
    // A NaN or infinity would spread into the clip time, so the old speed is kept. Negative values
    // are accepted, but Advance then holds the clip still.
    if (!std::isfinite(value)) {
        Log::Warning("Animator: speed must be finite");
        return;
    }
    speed_ = value;
}

// ---- parameters ----

int Animator::Param(int32_t id, std::string_view name, AnimParamKind kind) {
    // Looks up an id and checks its kind. The result indexes floats or bools, or is -1 after at
    // most one warning per id. Because Rt() runs here, the callers may use rt_ right after it.
    Runtime& r = Rt();
    int idx = r.graph ? r.graph->FindParameter(id) : -1;
    bool ok = idx >= 0 && r.graph->parameters()[static_cast<size_t>(idx)].kind == kind;
    if (ok) return idx;
    if (std::find(r.warned.begin(), r.warned.end(), id) == r.warned.end()) {
        r.warned.push_back(id);
        static const char* kinds[] = {"float", "flag", "trigger"};
        std::string who = name.empty() ? "id " + std::to_string(id) : "\"" + std::string(name) + "\"";
        // The object's name is read only while the component is not destroyed.
        std::string where = destroyed() ? std::string() : " on " + object().name();
        if (idx < 0)
            Log::Warning("Animator" + where + ": no parameter " + who);
        else
            Log::Warning("Animator" + where + ": parameter " + who + " is not a " + kinds[static_cast<int>(kind)]);
    }
    return -1;
}

void Animator::SetFloatImpl(int32_t id, std::string_view name, float value) {
    int i = Param(id, name, AnimParamKind::Float);
    if (i >= 0) rt_->floats[static_cast<size_t>(i)] = value;
}
// An unknown parameter or one of another kind reads as 0.
float Animator::GetFloatImpl(int32_t id, std::string_view name) {
    int i = Param(id, name, AnimParamKind::Float);
    return i >= 0 ? rt_->floats[static_cast<size_t>(i)] : 0.0f;
}
void Animator::SetFlagImpl(int32_t id, std::string_view name, bool value) {
    int i = Param(id, name, AnimParamKind::Flag);
    if (i >= 0) rt_->bools[static_cast<size_t>(i)] = value ? 1 : 0;
}
bool Animator::GetFlagImpl(int32_t id, std::string_view name) {
    int i = Param(id, name, AnimParamKind::Flag);
    return i >= 0 && rt_->bools[static_cast<size_t>(i)] != 0;
}
// A set trigger stays set until a transition that tests it is taken, it is cleared through here,
// or the runtime resets.
void Animator::TriggerImpl(int32_t id, std::string_view name, bool set) {
    int i = Param(id, name, AnimParamKind::Trigger);
    if (i >= 0) rt_->bools[static_cast<size_t>(i)] = set ? 1 : 0;
}
bool Animator::IsTriggerSet(std::string_view name) {
    int i = Param(ParamId(name), name, AnimParamKind::Trigger);
    return i >= 0 && rt_->bools[static_cast<size_t>(i)] != 0;
}

// ---- state ----

AnimStateInfo Animator::state() {
    Runtime& r = Rt();
    AnimStateInfo info;
    if (!r.graph) return info;
    const auto& st = r.graph->states()[static_cast<size_t>(r.state)];
    info.name = st.name;
    info.id = st.id;
    info.clip = st.clip;
    info.length = st.clip->length();
    info.loop = st.clip->loop();
    // Not wrapped: halfway through the third pass of a looping clip this is 2.5.
    info.normalizedTime = static_cast<float>(r.time);
    return info;
}

bool Animator::IsInState(std::string_view name) {
    Runtime& r = Rt();
    return r.graph && r.graph->states()[static_cast<size_t>(r.state)].name == name;
}

// The runtime owns these handlers. The pointers end when a different controller is applied, since
// Rt() then replaces the instances.
std::vector<AnimStateHandler*> Animator::HandlersOf(std::string_view stateName) {
    Runtime& r = Rt();
    std::vector<AnimStateHandler*> out;
    if (!r.graph) return out;
    int s = r.graph->FindState(stateName);
    if (s < 0) return out;
    for (auto& h : r.handlers[static_cast<size_t>(s)]) out.push_back(h.get());
    return out;
}

// ---- lifecycle ----

void Animator::OnCreate() {
    // Keeps the animator in the phase list once even if OnCreate runs again.
    if (!registered_) {
        registered_ = true;
        Anim().animators.emplace_back(this);
    }
    // Bones a ragdoll may drop: their local poses are put back at each later enable.
    poses_.clear();
    std::vector<const Object*> tree;
    detail::CollectTree(object(), true, tree);
    for (const Object* o : tree) {
        // The animator's own object is left out, so restoring poses does not move the unit itself.
        if (o == &object()) continue;
        for (int i = 0; i < o->componentCount(); ++i)
            if (o->GetComponentAt(i).typeName() == "RigidBody") {
                Object* m = const_cast<Object*>(o);
                poses_.push_back({Ref<Object>(m), o->localPosition(), o->localRotation(), o->localScale()});
                // One pose per object is enough, however many bodies it has.
                break;
            }
    }
}

void Animator::OnEnabled() {
    // Skipped at the first enable, when no earlier life has moved the bones yet.
    if (enabledOnce_) RestorePoses();
    enabledOnce_ = true;
}

void Animator::RestorePoses() {
    for (auto& p : poses_) {
        Object* o = p.object.tryGet();
        if (!o) continue;
        o->SetLocalPosition(p.position);
        o->SetLocalRotation(p.rotation);
        o->SetLocalScale(p.scale);
    }
}

void Animator::OnDisabled() {
    // A pooled unit starts its next life fresh: default state, time 0, parameter defaults, no trigger left set.
    Rt();
    // Rt() resets only when the graph changed, so the reset is made explicitly. Raising generation
    // also stops an Advance that is still delivering events when one of them disables the
    // animator.
    ResetRuntime();
}

bool Animator::Usable() const {
    return !destroyed() && !pendingDestroy() && activeAndEnabled();
}

// ---- update ----

void Animator::Enter(int s) {
    Runtime& r = *rt_;
    // Everything about the clip position is cleared before any handler runs, so a handler that
    // asks for state() sees the new state at time 0.
    ++r.generation;
    r.state = s;
    r.time = 0;
    r.closedStart = true;
    r.resume = false;
    const uint64_t gen = r.generation;
    auto info = state();
    for (auto& h : r.handlers[static_cast<size_t>(s)]) {
        detail::Isolated([&] { h->OnAnimStateEntered(*this, info); });
        // A handler may reset, disable or destroy the animator. The remaining handlers then belong
        // to a state that was left, so they are not told.
        if (r.generation != gen || !Usable()) return;
    }
}

void Animator::TakeTransition() {
    Runtime& r = *rt_;
    const AnimGraph& g = *r.graph;
    // Converts the tolerance to normalised time, so rounding that leaves time at 0.9999999 still
    // meets an exitTime of 1.
    const double eps = kToleranceSeconds / g.states()[static_cast<size_t>(r.state)].clip->length();
    // All conditions must hold along with the exit time. With neither, a transition holds at once.
    // r.time is where the previous advance ended, so an exit is taken on the update after its time
    // was reached.
    auto holds = [&](const AnimGraph::Transition& t) {
        if (t.exitTime && r.time + eps < *t.exitTime) return false;
        for (auto& c : t.when) {
            const size_t p = static_cast<size_t>(c.param);
            switch (c.op) {
            case AnimGraph::Condition::Op::Greater:
                if (!(r.floats[p] > c.value)) return false;
                break;
            case AnimGraph::Condition::Op::Less:
                if (!(r.floats[p] < c.value)) return false;
                break;
            case AnimGraph::Condition::Op::Is:
                if ((r.bools[p] != 0) != c.flag) return false;
                break;
            case AnimGraph::Condition::Op::Set:
                if (!r.bools[p]) return false;
                break;
            }
        }
        return true;
    };
    const AnimGraph::Transition* taken = nullptr;
    for (auto& t : g.anyTransitions()) {
        // Without this skip, an any-state transition on a flag that stays true would restart its
        // target state on every update.
        if (t.to == r.state && !t.toSelf) continue;
        if (holds(t)) {
            taken = &t;
            break;
        }
    }
    if (!taken)
        for (auto& t : g.transitionsFrom(r.state))
            if (holds(t)) {
                taken = &t;
                break;
            }
    if (!taken) return;
    // Only the taken transition's triggers are used up; others stay set. Clearing before the
    // callbacks means a trigger set again by a handler is kept for the next update.
    for (auto& c : taken->when)
        if (c.op == AnimGraph::Condition::Op::Set) r.bools[static_cast<size_t>(c.param)] = 0;
    const uint64_t gen = r.generation;
    auto info = state();
    for (auto& h : r.handlers[static_cast<size_t>(r.state)]) {
        detail::Isolated([&] { h->OnAnimStateExited(*this, info); });
        // If an exit handler reset or disabled the animator, entering the target would overwrite
        // that reset.
        if (r.generation != gen || !Usable()) return;
    }
    Enter(taken->to);
}

void Animator::Advance(double dt) {
    // The negated test also turns away a NaN dt. A negative speed passes and can still take
    // transitions, but the rate below becomes 0.
    if (speed_ == 0.0f || !(dt > 0.0)) return;  // stands still: no transition, event, key or curve
    Runtime& r = Rt();
    if (!r.graph) return;
    // Callbacks can replace the controller. This reference keeps the states, clips and marks used
    // below alive until the function returns.
    std::shared_ptr<const AnimGraph> keep = r.graph;
    // Entry waits for the first advance that has time to pass, so parameters set after a reset are
    // already there when the transitions are tested.
    if (r.needsEntry) {
        r.needsEntry = false;
        Enter(r.graph->defaultState());
        if (!Usable()) return;
    }
    TakeTransition();
    if (!Usable() || r.graph != keep) return;

    // Read after the transition, so a newly entered state gets the whole dt. At most one
    // transition is taken per update.
    const auto& st = keep->states()[static_cast<size_t>(r.state)];
    double rate = static_cast<double>(speed_) * st.speed;
    if (st.speedParam >= 0) rate *= r.floats[static_cast<size_t>(st.speedParam)];
    if (!(rate > 0.0) || !std::isfinite(rate)) rate = 0.0;  // clips never play backwards
    // The time is held but curves are still written, so the pose keeps being applied.
    if (rate == 0.0) {
        WriteCurves();
        return;
    }
    const AnimClip& clip = *st.clip;
    const double prev = r.time;
    // dt 0.5 at rate 2 on a 4 second clip adds 0.25. The sum is never wrapped, so the integer part
    // counts finished loops.
    const double cur = prev + dt * rate / clip.length();
    const double eps = kToleranceSeconds / clip.length();
    const auto& marks = clip.marks();
    if (!marks.empty()) {
        const float speedAtStart = speed_;
        const uint64_t gen = r.generation;
        int64_t kFirst = 0, kLast = 0;
        // Loops the span touches: from 0.75 to 2.25 they are 0 to 2, and a mark at 0.5 is due only
        // at 1.5. A clip that does not loop keeps k at 0, so its marks come once although time
        // runs past 1.
        if (clip.loop()) {
            kFirst = std::max<int64_t>(0, static_cast<int64_t>(std::floor(prev - eps)));
            kLast = static_cast<int64_t>(std::floor(cur + eps));
            // Marks beyond the cap are dropped; the clip time still moves to cur.
            kLast = std::min(kLast, kFirst + kMaxLoopsPerUpdate);
        }
        for (int64_t k = kFirst; k <= kLast; ++k) {
            for (size_t mi = 0; mi < marks.size(); ++mi) {
                const double occ = static_cast<double>(k) + marks[mi].at;
                // Stopping at the first mark past the end relies on marks being sorted by time.
                if (occ > cur + eps) goto done;
                // Marks can share a time. If the first of two at 0.5 changes the speed, the next
                // update starts at 0.5, skips that one and delivers the second.
                const bool delivered =
                    r.resume && (k < r.resumeLoop || (k == r.resumeLoop && static_cast<int>(mi) <= r.resumeMark));
                if (delivered) continue;
                // The span normally excludes its start, because a mark there was delivered when
                // the previous span ended on it. After an entry or a stop the start is included;
                // otherwise a mark at time 0 would never fire.
                const bool inSpan = occ > prev + eps || ((r.closedStart || r.resume) && occ >= prev - eps);
                if (!inSpan) continue;
                FireMark(clip, marks[mi]);
                if (r.generation != gen || !Usable()) return;  // reset, disabled or destroyed meanwhile
                // The rest of dt is dropped, and the next update goes on from this mark at the new
                // speed.
                if (speed_ != speedAtStart) {
                    // The rest waits: the clip time stays at this occurrence, which is not delivered again.
                    r.time = occ;
                    r.closedStart = false;
                    r.resume = true;
                    r.resumeLoop = k;
                    r.resumeMark = static_cast<int>(mi);
                    WriteCurves();
                    return;
                }
            }
        }
    }
done:
    r.time = cur;
    r.closedStart = false;
    r.resume = false;
    WriteCurves();
}

void Animator::FireMark(const AnimClip& clip, const AnimClip::Mark& mark) {
    Object& self = object();
    if (!mark.isKey) {
        const std::string& name = clip.events()[static_cast<size_t>(mark.index)].name;
        // Receivers are gathered before any is called, since a callback may add or remove
        // components and shift the indexes. The references let those destroyed meanwhile be
        // skipped.
        std::vector<Ref<Component>> receivers;
        for (int i = 0; i < self.componentCount(); ++i) {
            Component& c = self.GetComponentAt(i);
            if (dynamic_cast<IClipEventReceiver*>(&c)) receivers.emplace_back(&c);
        }
        for (auto& ref : receivers) {
            Component* c = ref.tryGet();
            if (!c) continue;
            detail::World::Get().Guard(*c, [&] { dynamic_cast<IClipEventReceiver*>(c)->OnClipEvent(name); });
        }
        return;
    }
    const AnimClip::Key& key = clip.keys()[static_cast<size_t>(mark.index)];
    detail::Isolated([&] {
        // An empty path means the animator's own object.
        Object* target = key.path.empty() ? &self : self.Find(key.path);
        if (!target) {
            Log::Warning("Animator on " + self.name() + ": no object \"" + key.path + "\" for a key of clip " +
                         clip.name());
            return;
        }
        if (!key.isEnable) {
            target->SetActive(key.value);
            return;
        }
        // Only the first component with this type name is switched.
        for (int i = 0; i < target->componentCount(); ++i) {
            Component& c = target->GetComponentAt(i);
            if (c.typeName() == key.component) {
                c.SetEnabled(key.value);
                return;
            }
        }
        Log::Warning("Animator on " + self.name() + ": no component " + key.component + " on \"" + key.path +
                     "\" for a key of clip " + clip.name());
    });
}

void Animator::WriteCurves() {
    Runtime& r = *rt_;
    const size_t s = static_cast<size_t>(r.state);
    const auto& st = r.graph->states()[s];
    const auto& curves = st.clip->curves();
    if (curves.empty()) return;
    // Paths are looked up once per state until the graph changes. Objects that are missing then
    // stay unresolved, which also limits the warning to one per curve.
    if (!r.curvesResolved[s]) {
        r.curvesResolved[s] = 1;
        r.curveTargets[s].clear();
        for (auto& c : curves) {
            // One entry is added per curve, found or not, because the write loop below pairs
            // targets and curves by index.
            Object* o = object().Find(c.path);
            if (!o) Log::Warning("Animator on " + object().name() + ": no object \"" + c.path + "\" for a curve");
            r.curveTargets[s].emplace_back(o);
        }
    }
    double t = r.time;
    // A looping clip samples the fraction, 2.25 becoming 0.25, while others hold their last pose
    // at 1.
    if (st.clip->loop())
        t -= std::floor(t);
    else
        t = std::min(t, 1.0);
    for (size_t i = 0; i < curves.size(); ++i) {
        Object* o = r.curveTargets[s][i].tryGet();
        if (!o) continue;
        Vector3 v = curves[i].Sample(static_cast<float>(t));
        switch (curves[i].channel) {
        case AnimClip::Channel::Position:
            o->SetLocalPosition(v);
            break;
        case AnimClip::Channel::Euler:
            o->SetLocalEulerAngles(v);
            break;
        case AnimClip::Channel::Scale:
            o->SetLocalScale(v);
            break;
        }
    }
}

// ---- phase ----

namespace detail {
void AnimationPhase() {
    auto& list = Anim().animators;
    // Drop destroyed animators, keep creation order.
    list.erase(std::remove_if(list.begin(), list.end(), [](const Ref<Animator>& a) { return !a.alive(); }),
               list.end());
    const double dt = Clock().delta;
    // The count is fixed before the loop, so animators created by a callback start next frame.
    // Going by index matters because OnCreate can grow the list, which would invalidate iterators.
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Animator* a = list[i].tryGet();
        // Checked at each turn, since an earlier animator's callbacks may have disabled or
        // destroyed this one.
        if (!a || a->pendingDestroy() || !a->activeAndEnabled()) continue;
        World::Get().Guard(*a, [&] { a->Advance(dt); });
    }
}
}  // namespace detail

void InstallAnimation() {
    auto& s = Anim();
    // The callback empties the animator list but leaves hookInstalled set.
    RegisterEngineModule("animation", [] { Anim().animators.clear(); });
    Resources::RegisterKind("AnimClip", [](const Json& doc, const std::string& path) -> std::shared_ptr<Asset> {
        return AnimClip::Read(doc, path);
    });
    Resources::RegisterKind("AnimGraph", [](const Json& doc, const std::string& path) -> std::shared_ptr<Asset> {
        return AnimGraph::Read(doc, path);
    });
    Components::Register<Animator>();
    // A repeated call must not add a second hook, or every animator would advance twice per frame.
    if (s.hookInstalled) return;
    s.hookInstalled = true;
    Engine::AddHook(FrameHook::Animation, [] { detail::AnimationPhase(); }, 0);
}

}  // namespace qf
