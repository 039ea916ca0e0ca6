/*
 * Turns what the physics finds into a set of detected objects per sensor and tells subscribers
 * what changed. The hook added in InstallSensorModule calls PulseAll, which pulses the enabled
 * sensors in creation order. A sensor's Pulse builds a candidate list and hands it to Apply, which
 * updates the set and then reports through Notify. RangeSensor queries the physics world in its
 * pulse, while TriggerSensor reads a list that trigger callbacks filled beforehand. Handlers run
 * in the middle of all this and may change sensors or subscriptions, so the loops walk copies and
 * check handles again.
 */
#include "engine/ai/sensor.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "engine/base/log.h"
#include "engine/content/template.h"
#include "engine/frame/engine.h"
#include "engine/frame/modules.h"
#include "engine/frame/time.h"
#include "engine/object/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"

namespace qf {

namespace detail {

// The enabled sensors in creation order and the pulse that runs after each physics step.
class SensorWorld {
public:
    static SensorWorld& Get() {
        // Allocated once and never deleted, so it is still usable while other statics are
        // destroyed at exit.
        static auto* w = new SensorWorld();
        return *w;
    }

    // Inserts by sequence number instead of appending, so a sensor that was disabled gets its old
    // place back: with 1 and 3 active, adding 2 puts it between them.
    void Add(Sensor& s) {
        Ref<Sensor> r(&s);
        auto at = std::lower_bound(active.begin(), active.end(), s.sequence(), [](const Ref<Sensor>& x, int64_t seq) {
            const Sensor* p = x.tryGet();
            return p && p->sequence() < seq;
        });
        active.insert(at, r);
    }
    // Does nothing when the sensor is not listed, so OnDisabled and OnDestroyed can both call it.
    void Remove(Sensor& s) {
        Ref<Sensor> r(&s);
        std::erase(active, r);
    }

    void PulseAll() {
        ++step;
        std::erase_if(active, [](const Ref<Sensor>& r) { return !r.alive(); });
        // A copy: reports may enable, disable or create sensors.
        std::vector<Ref<Sensor>> now = active;
        for (const Ref<Sensor>& r : now) {
            Sensor* s = r.tryGet();
            // Checked per sensor because one pulsed earlier in this loop may have disabled or
            // destroyed this one. A sensor enabled during the loop is not in the copy and waits
            // for the next step.
            if (!s || !s->activeAndEnabled() || s->pendingDestroy() || s->object().pendingDestroy()) continue;
            Isolated([&] { s->Pulse(step); });
        }
    }

    // Restarting both counters makes the pulse phases of interval sensors repeat for the same
    // creation order.
    void Reset() {
        active.clear();
        step = 0;
        nextSequence = 1;
    }

    // Sorted by sequence number. These are handles, so a destroyed sensor can linger here until
    // PulseAll erases it.
    std::vector<Ref<Sensor>> active;
    int64_t step = 0;
    int64_t nextSequence = 1;
};

}  // namespace detail

// ======================= Sensor =======================

bool Sensor::IsDetected(const Object& o) const {
    // Compares the generation as well as the index, so a new object in a reused slot is not taken
    // for the old one.
    for (const auto& r : state_.value.detected)
        if (r.index() == o.handleIndex() && r.generation() == o.handleGeneration()) return true;
    return false;
}

int Sensor::Subscribe(Component& owner, Handler onDetected, Handler onLost) {
    owner.CheckAlive();
    State& st = state_.value;
    int token = st.nextToken++;
    st.subscribers.push_back({token, Ref<Component>(&owner), std::move(onDetected), std::move(onLost)});
    return token;
}

void Sensor::Unsubscribe(int token) {
    std::erase_if(state_.value.subscribers, [&](const Subscriber& s) { return s.token == token; });
}

// Walks a snapshot of tokens, so a handler subscribed during this report is not called for it, and
// one unsubscribed during it is skipped.
void Sensor::Notify(const Ref<Object>& o, bool detected) {
    auto& subs = state_.value.subscribers;
    std::erase_if(subs, [](const Subscriber& s) { return !s.owner.alive(); });
    std::vector<int> tokens;
    for (const auto& s : subs) tokens.push_back(s.token);
    auto& world = detail::World::Get();
    for (int token : tokens) {
        // Looked up again: a handler may unsubscribe others (or itself) during the report.
        auto it = std::find_if(subs.begin(), subs.end(), [&](const Subscriber& s) { return s.token == token; });
        if (it == subs.end()) continue;
        Component* owner = it->owner.tryGet();
        if (!owner) continue;
        // Copied because the handler may unsubscribe itself, which would destroy the stored
        // function while it is running.
        Handler h = detected ? it->onDetected : it->onLost;
        if (h) world.Guard(*owner, [&] { h(o); });
    }
}

// With A and B detected and candidates B and C, the set becomes B, C; then C is reported as
// detected and A as lost.
void Sensor::Apply(std::vector<Candidate> now) {
    auto& detected = state_.value.detected;
    std::unordered_set<Ref<Object>> nowSet;
    for (const auto& c : now) nowSet.insert(c.object);
    std::unordered_set<Ref<Object>> oldSet(detected.begin(), detected.end());
    std::stable_sort(now.begin(), now.end(), [](const Candidate& a, const Candidate& b) { return a.order < b.order; });
    std::vector<Ref<Object>> added, lost;
    for (const auto& c : now)
        if (!oldSet.count(c.object)) added.push_back(c.object);
    for (const auto& r : detected)
        if (!nowSet.count(r)) lost.push_back(r);
    if (added.empty() && lost.empty()) return;
    // The set is complete before the first report, so a handler that calls IsDetected sees the new
    // state for all objects. Survivors keep their order and new objects go to the end.
    std::erase_if(detected, [&](const Ref<Object>& r) { return !nowSet.count(r); });
    detected.insert(detected.end(), added.begin(), added.end());
    Ref<Sensor> self(this);
    for (const auto& o : added) {
        // A handler may have destroyed this sensor, so its members must not be touched before this
        // check.
        if (!self.alive()) return;
        Notify(o, true);
    }
    for (const auto& o : lost) {
        if (!self.alive()) return;
        Notify(o, false);
    }
}

void Sensor::OnCreate() {
    // Taken at creation and not at enabling, so switching a sensor off and on changes neither its
    // place nor its pulse phase.
    state_.value.sequence = detail::SensorWorld::Get().nextSequence++;
}

void Sensor::OnEnabled() {
    detail::SensorWorld::Get().Add(*this);
}

void Sensor::OnDisabled() {
    detail::SensorWorld::Get().Remove(*this);
    // Everything goes: when the sensor comes back it detects what is in range afresh.
    std::vector<Ref<Object>> lost;
    // Emptied before the reports, so handlers already see nothing detected.
    lost.swap(state_.value.detected);
    for (const auto& o : lost) Notify(o, false);
}

void Sensor::OnDestroyed() {
    detail::SensorWorld::Get().Remove(*this);
    state_.value.subscribers.clear();
}

// ======================= RangeSensor =======================

void RangeSensor::SetRadius(float r) {
    if (!std::isfinite(r)) {
        Log::Warning("RangeSensor on " + ToText(object()) + ": a radius that is not finite is ignored");
        return;
    }
    radius_ = std::fabs(r);
}

void RangeSensor::SetPulseInterval(float seconds) {
    if (!std::isfinite(seconds)) {
        Log::Warning("RangeSensor on " + ToText(object()) + ": a pulse interval that is not finite is ignored");
        return;
    }
    pulseInterval_ = std::max(0.0f, seconds);
}

void RangeSensor::Pulse(int64_t step) {
    if (pulseInterval_ > 0) {
        const float fixed = Time::fixedStep();
        // Converts seconds to whole steps. With a fixed step of 0.02, an interval of 0.1 gives 5,
        // so sequence 1 pulses at steps 4, 9, 14 and sequence 2 at 3, 8, 13. An interval of 0.005
        // rounds to 0, and the minimum of 1 keeps the modulo below from dividing by zero.
        const int64_t every = std::max<int64_t>(1, std::llround(pulseInterval_ / fixed));
        if ((step + sequence()) % every != 0) return;
    }
    std::vector<Collider*> hits;
    // The absolute value is taken again because Describe exposes radius_ directly, so a negative
    // one can arrive without passing SetRadius.
    detail::PhysicsWorld::Get().OverlapSphereAll(object().position(), std::fabs(radius_), layers_,
                                                 QueryTriggers::Default, hits);
    std::vector<Candidate> now;
    std::unordered_set<const Object*> seen;
    for (Collider* c : hits) {
        Object& o = c->object();
        // An object with several colliders gives one candidate, ordered by the id of whichever
        // comes first in hits.
        if (seen.insert(&o).second) now.push_back({Ref<Object>(&o), c->id()});
    }
    Apply(std::move(now));
}

// ======================= TriggerSensor =======================

void TriggerSensor::OnTriggerBegin(const TriggerContact& contact) {
    Collider* own = contact.collider.tryGet();
    Collider* other = contact.other.tryGet();
    if (!own || !other || !own->isTrigger()) return;
    auto& list = touches_.value;
    for (const auto& t : list)
        if (t.own == contact.collider && t.other == contact.other) return;
    // The id and the object are stored now because the other collider may be gone by the time
    // Pulse needs them.
    list.push_back({contact.collider, contact.other, other->id(), contact.otherObject});
}

// Matches by handle and never dereferences, so a touch can be removed even when its collider is
// already dead.
void TriggerSensor::OnTriggerEnd(const TriggerContact& contact) {
    std::erase_if(touches_.value,
                  [&](const Touch& t) { return t.own == contact.collider && t.other == contact.other; });
}

void TriggerSensor::OnDisabled() {
    // Deactivated: its triggers leave the world, and will report begins again when it comes back.
    if (!object().activeInTree() || object().pendingDestroy()) touches_.value.clear();
    Sensor::OnDisabled();
}

// Merges touches by object and keeps the smallest collider id: touches with ids 9 and 4 on one
// object become one candidate with order 4.
void TriggerSensor::Pulse(int64_t) {
    std::vector<Candidate> now;
    for (const auto& t : touches_.value) {
        auto it = std::find_if(now.begin(), now.end(), [&](const Candidate& c) { return c.object == t.object; });
        if (it == now.end())
            now.push_back({t.object, t.otherId});
        else
            it->order = std::min(it->order, t.otherId);
    }
    Apply(std::move(now));
}

void InstallSensorModule() {
    static bool installed = false;
    // A second hook would pulse the sensors twice per physics step.
    if (installed) return;
    installed = true;
    Components::Register<RangeSensor>();
    Components::Register<TriggerSensor>();
    Engine::AddHook(FrameHook::Physics, [] { detail::SensorWorld::Get().PulseAll(); });
    RegisterEngineModule("sensors", [] { detail::SensorWorld::Get().Reset(); });
}

}  // namespace qf
