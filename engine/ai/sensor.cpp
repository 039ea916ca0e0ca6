#include "engine/ai/sensor.h"

#include "engine/ai/steering_rig.h"

#include <algorithm>
#include <cmath>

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
        static auto* w = new SensorWorld();
        return *w;
    }

    void Add(Sensor& s) {
        Ref<Sensor> r(&s);
        auto at = std::lower_bound(active.begin(), active.end(), s.sequence(), [](const Ref<Sensor>& x, int64_t seq) {
            const Sensor* p = x.tryGet();
            return p && p->sequence() < seq;
        });
        active.insert(at, r);
    }
    void Remove(Sensor& s) {
        Ref<Sensor> r(&s);
        std::erase(active, r);
    }

    void PulseAll() {
        ++step;
        // A trigger sensor on an inactive object gets no trigger ends; its triggers are out of the world, and
        // report begins again when they come back, so what it had seen is forgotten (also while it is disabled).
        std::erase_if(triggers, [](const Ref<TriggerSensor>& r) { return !r.alive(); });
        for (const Ref<TriggerSensor>& r : triggers)
            if (TriggerSensor* t = r.tryGet(); t && !t->object().activeInTree()) t->touches_.value.clear();
        std::erase_if(active, [](const Ref<Sensor>& r) { return !r.alive(); });
        // A copy: reports may enable, disable or create sensors.
        std::vector<Ref<Sensor>> now = active;
        for (const Ref<Sensor>& r : now) {
            Sensor* s = r.tryGet();
            if (!s || !s->activeAndEnabled() || s->pendingDestroy() || s->object().pendingDestroy()) continue;
            Isolated([&] { s->Pulse(step); });
        }
    }

    void Reset() {
        active.clear();
        triggers.clear();
        step = 0;
        nextSequence = 1;
    }

    std::vector<Ref<Sensor>> active;
    std::vector<Ref<TriggerSensor>> triggers;  // every live one, enabled or not
    int64_t step = 0;
    int64_t nextSequence = 1;
};

}  // namespace detail

// ======================= Sensor =======================

bool Sensor::IsDetected(const Object& o) const {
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
        Handler h = detected ? it->onDetected : it->onLost;
        if (h) world.Guard(*owner, [&] { h(o); });
    }
}

namespace {

// Membership marks by handle slot (generation-checked), so a pulse compares sets without hashing or allocating.
class HandleMarks {
public:
    uint64_t Begin() { return ++stamp_; }
    void Mark(const Ref<Object>& r, uint64_t stamp) {
        if (r.index() >= marks_.size()) marks_.resize(r.index() + 1 + marks_.size() / 2);
        marks_[r.index()] = {stamp, r.generation()};
    }
    bool Has(const Ref<Object>& r, uint64_t stamp) const {
        return r.index() < marks_.size() && marks_[r.index()].stamp == stamp &&
               marks_[r.index()].generation == r.generation();
    }

private:
    struct Entry {
        uint64_t stamp = 0;
        uint32_t generation = 0;
    };
    std::vector<Entry> marks_;
    uint64_t stamp_ = 0;
};

HandleMarks& NowMarks() {
    static auto* m = new HandleMarks();
    return *m;
}
HandleMarks& OldMarks() {
    static auto* m = new HandleMarks();
    return *m;
}

}  // namespace

void Sensor::Apply(std::vector<Candidate>& now) {
    auto& detected = state_.value.detected;
    if (!std::is_sorted(now.begin(), now.end(), [](const Candidate& a, const Candidate& b) { return a.order < b.order; }))
        std::stable_sort(now.begin(), now.end(),
                         [](const Candidate& a, const Candidate& b) { return a.order < b.order; });
    HandleMarks& inNow = NowMarks();
    HandleMarks& inOld = OldMarks();
    const uint64_t n = inNow.Begin(), o = inOld.Begin();
    for (const auto& c : now) inNow.Mark(c.object, n);
    for (const auto& r : detected) inOld.Mark(r, o);
    size_t kept = 0;
    for (const auto& r : detected)
        if (inNow.Has(r, n)) ++kept;
    // Unchanged: the same objects (now holds each object once).
    if (kept == detected.size() && kept == now.size()) return;
    std::vector<Ref<Object>> added, lost;
    for (const auto& c : now)
        if (!inOld.Has(c.object, o)) added.push_back(c.object);
    for (const auto& r : detected)
        if (!inNow.Has(r, n)) lost.push_back(r);
    std::erase_if(detected, [&](const Ref<Object>& r) { return !inNow.Has(r, n); });
    detected.insert(detected.end(), added.begin(), added.end());
    Ref<Sensor> self(this);
    for (const auto& r : added) {
        if (!self.alive()) return;
        Notify(r, true);
    }
    for (const auto& r : lost) {
        if (!self.alive()) return;
        Notify(r, false);
    }
}

void Sensor::OnCreate() {
    state_.value.sequence = detail::SensorWorld::Get().nextSequence++;
}

void Sensor::OnEnabled() {
    detail::SensorWorld::Get().Add(*this);
}

void Sensor::OnDisabled() {
    detail::SensorWorld::Get().Remove(*this);
    // Everything goes: when the sensor comes back it detects what is in range afresh.
    std::vector<Ref<Object>> lost;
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
        const int64_t every = std::max<int64_t>(1, std::llround(pulseInterval_ / fixed));
        if ((step + sequence()) % every != 0) return;
    }
    // Scratch buffers: a pulse never starts another pulse.
    static auto* hits = new std::vector<Collider*>();
    static auto* now = new std::vector<Candidate>();
    static auto* seen = new HandleMarks();
    detail::PhysicsWorld::Get().OverlapSphereAll(object().position(), std::fabs(radius_), layers_,
                                                 QueryTriggers::Default, *hits);
    now->clear();
    const uint64_t stamp = seen->Begin();
    // Ascending collider ids: the first collider of each object gives its place.
    for (Collider* c : *hits) {
        Ref<Object> o(&c->object());
        if (seen->Has(o, stamp)) continue;
        seen->Mark(o, stamp);
        now->push_back({o, c->id()});
    }
    Apply(*now);
}

// ======================= TriggerSensor =======================

void TriggerSensor::OnTriggerBegin(const TriggerContact& contact) {
    Collider* own = contact.collider.tryGet();
    Collider* other = contact.other.tryGet();
    if (!own || !other || !own->isTrigger()) return;
    auto& list = touches_.value;
    for (const auto& t : list)
        if (t.own == contact.collider && t.other == contact.other) return;
    list.push_back({contact.collider, contact.other, other->id(), contact.otherObject});
}

void TriggerSensor::OnTriggerEnd(const TriggerContact& contact) {
    std::erase_if(touches_.value,
                  [&](const Touch& t) { return t.own == contact.collider && t.other == contact.other; });
}

void TriggerSensor::OnCreate() {
    Sensor::OnCreate();
    detail::SensorWorld::Get().triggers.push_back(Ref<TriggerSensor>(this));
}

void TriggerSensor::OnDestroyed() {
    std::erase(detail::SensorWorld::Get().triggers, Ref<TriggerSensor>(this));
    Sensor::OnDestroyed();
}

void TriggerSensor::OnDisabled() {
    // Deactivated: its triggers leave the world, and will report begins again when it comes back.
    if (!object().activeInTree() || object().pendingDestroy()) touches_.value.clear();
    Sensor::OnDisabled();
}

void TriggerSensor::Pulse(int64_t) {
    std::vector<Candidate> now;
    for (const auto& t : touches_.value) {
        auto it = std::find_if(now.begin(), now.end(), [&](const Candidate& c) { return c.object == t.object; });
        if (it == now.end())
            now.push_back({t.object, t.otherId});
        else
            it->order = std::min(it->order, t.otherId);
    }
    Apply(now);
}

void InstallSensorModule() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    Components::Register<RangeSensor>();
    Components::Register<TriggerSensor>();
    Components::Register<SteeringRig>();
    Engine::AddHook(FrameHook::Physics, [] { detail::SensorWorld::Get().PulseAll(); }, 100);
    RegisterEngineModule("sensors", [] { detail::SensorWorld::Get().Reset(); });
}

}  // namespace qf
