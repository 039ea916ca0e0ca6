/*
 * Tracks what a unit can see and whom it fights. OnStart subscribes to the range sensor, whose
 * reports fill a list from which FindTargetInSensor picks the nearest eligible enemy;
 * FindNearestCharacter asks physics instead. Both store the enemy's model as the target, and
 * CharacterTarget leads from there back to the unit. Creation and death events keep a separate
 * list of enemy units that carry LoseOnDead. SetTargetToMe writes into the contexts of other
 * units, replacing the target they hold.
 */
#include "combat/targeting/combat_context.h"

#include <array>
#include <limits>

#include "combat/attack/attack_behaviour.h"
#include "combat/expression/expression.h"
#include "combat/stats/value_adjuster.h"
#include "core/framework/gm.h"
#include "core/framework/quillfray_events.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"

namespace {

// Climbs from the reported object to the nearest ancestor with a Character, the object itself
// included, so a report about a part of a unit still finds the unit.
Character* UnitOf(qf::Object* o) {
    for (; o; o = o->parent())
        if (auto* c = o->Get<Character>()) return c;
    return nullptr;
}

// Distances are measured between models; the root stands in for a unit without one.
qf::Vector3 ModelPosition(const Character& c) {
    if (qf::Object* m = c.Model()) return m->position();
    return c.object().position();
}

}  // namespace

Character* CombatContext::CharacterTarget() {
    qf::Object* t = target.tryGet();
    if (!t) return nullptr;
    if (Character* known = _characterTarget.tryGet(); known && &known->object() == t) return known;
    // The finders store a model as the target, and the Character sits on its direct parent. No
    // higher ancestor is tried.
    qf::Object* parent = t->parent();
    Character* unit = parent ? parent->Get<Character>() : nullptr;
    _characterTarget = qf::Ref<Character>(unit);
    if (!unit) return nullptr;
    if (CharacterUtils::IsBase(*unit)) QuillfrayEvents::event_PersonChangeTarget.Broadcast(qf::Ref<Character>(unit));
    return unit;
}

// The returned list is one shared buffer that is rebuilt on each call. Use it before calling
// again, and don't keep the reference or the raw pointers in it.
const std::vector<AttackBehaviour*>& CombatContext::EnabledAttackBehaviours() {
    _returnCache.clear();
    for (auto& a : _attackBehaviours)
        if (auto* p = a.tryGet(); p && p->enabled()) _returnCache.push_back(p);
    return _returnCache;
}

AttackBehaviour* CombatContext::FirstInRangeBehaviour() {
    for (auto& a : _attackBehaviours)
        if (auto* p = a.tryGet(); p && p->enabled() && p->InRange()) return p;
    return nullptr;
}

void CombatContext::SetBeHitFlyParam(Character* from, IBeSkillAttackEffectExpression* effect) {
    // The first hit wins: while one is pending, later hits change neither attacker nor effect.
    // BeSkillAttackEffectState lowers the flag when the fling ends, and OnRecycle does so too.
    // Bases can't be flung.
    if (beHitFly || CharacterUtils::IsBase(*this)) return;
    beHitFly = true;
    attacker = qf::Ref<Character>(from);
    beSkillAttackEffectExpression = qf::Ref<IBeSkillAttackEffectExpression>(effect);
}

bool CombatContext::Eligible(Character* c) const {
    Character* me = self.tryGet();
    return c && me && c->object().activeInTree() && c->group != me->group && !c->Dead() && !c->Falling();
}

bool CombatContext::FindTargetInSensor() {
    Character* me = self.tryGet();
    if (!me) return false;
    qf::Vector3 here = ModelPosition(*me);
    Character* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (auto& entry : _targetsInSensor) {
        Character* c = entry.tryGet();
        if (!Eligible(c)) continue;
        // Squared distances sort the same way as real ones, 9 before 16 just as 3 before 4, and
        // save the square root.
        float d = (ModelPosition(*c) - here).sqrMagnitude();
        if (d < bestDistance) {
            bestDistance = d;
            best = c;
        }
    }
    if (!best || !best->Model()) return false;
    target = qf::Ref<qf::Object>(best->Model());
    return true;
}

bool CombatContext::FindNearestCharacter(float distance, uint32_t layerMask) {
    Character* me = self.tryGet();
    if (!me) return false;
    qf::Vector3 here = ModelPosition(*me);
    // Bounds one search to kMaxOverlaps colliders, so a narrow layer mask leaves more room for
    // units.
    std::array<qf::Ref<qf::Collider>, kMaxOverlaps> buffer;
    int n = qf::Physics::OverlapSphere(here, distance, buffer, layerMask);
    Character* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (int i = 0; i < n; ++i) {
        qf::Collider* col = buffer[static_cast<size_t>(i)].tryGet();
        if (!col || &col->object() == me->Model()) continue;
        // The bridge on the collider's own object leads to its unit. Colliders without one, such
        // as scenery, are passed over.
        auto* bridge = col->object().Get<CharacterModelBridge>();
        Character* c = bridge ? bridge->character.tryGet() : nullptr;
        if (!c || c->group == me->group || c->Dead() || c->Falling()) continue;
        float d = (ModelPosition(*c) - here).magnitude();
        if (d < bestDistance) {
            bestDistance = d;
            best = c;
        }
    }
    if (!best || !best->Model()) return false;
    target = qf::Ref<qf::Object>(best->Model());
    return true;
}

// Repeats are kept on purpose of the count: a unit reported through two objects has two entries,
// and OnSensorLost removes one per report. When the first of the two leaves, the unit is still
// listed, and it goes only with the second.
void CombatContext::OnSensorDetected(qf::Object* o) {
    if (Character* c = UnitOf(o)) _targetsInSensor.emplace_back(c);
}

void CombatContext::OnSensorLost(qf::Object* o) {
    if (!o) return;
    Character* c = UnitOf(o);
    if (!c) return;
    for (auto it = _targetsInSensor.begin(); it != _targetsInSensor.end(); ++it)
        if (it->tryGet() == c) {
            _targetsInSensor.erase(it);
            return;
        }
}

// Drops the targets and the pending hit of the finished life, so that a reused unit doesn't start
// with them. The sensor subscription and the attack behaviours stay in place.
void CombatContext::OnRecycle() {
    target = {};
    beHitFly = false;
    _targetsInSensor.clear();
    importantTargets.clear();
}

void CombatContext::OnCreate() {
    _targetsInSensor.reserve(100);
    _returnCache.reserve(100);
    // A self that has been set beforehand is kept; the unit on the same object is only the
    // fallback.
    if (!self.tryGet()) self = qf::Ref<Character>(object().Get<Character>());
    // Cleared before refilling, so that running this again doesn't list a behaviour twice. The
    // order found here is the one in which FirstInRangeBehaviour tries them.
    _attackBehaviours.clear();
    for (auto* a : object().GetAll<AttackBehaviour>()) _attackBehaviours.emplace_back(a);
}

void CombatContext::OnStart() {
    if (qf::RangeSensor* s = Sensor()) {
        sensorToken_ = s->Subscribe(
            *this, [this](qf::Ref<qf::Object> o) { OnSensorDetected(o.tryGet()); },
            [this](qf::Ref<qf::Object> o) { OnSensorLost(o.tryGet()); });
    }
    EventManager::Instance().AddListener(QuillfrayEvents::event_CreateUnit,
                                         EventManager::OnEventHandler(this, &CombatContext::OnBusEvent));
    EventManager::Instance().AddListener(QuillfrayEvents::event_PersonDeath,
                                         EventManager::OnEventHandler(this, &CombatContext::OnBusEvent));
    subscribed_ = true;
    if (qf::RangeSensor* s = Sensor()) {
        Character* me = self.tryGet();
        if (me && me->valueAdjuster.tryGet()) {
            // The alert range replaces the radius first and the GM scale is applied afterwards.
            // With a radius of 8, an alert range of 10 and a scale of 1.5 the sensor ends at 15,
            // while sensorRange keeps the unscaled 10. Without a provider the sensor's own radius
            // is scaled: 8 becomes 12.
            sensorRange = me->valueAdjuster->GetAlertRange(s->radius());
            s->SetRadius(sensorRange);
        }
        s->SetRadius(s->radius() * GM::Instance().SensorRangeScale);
    }
}

void CombatContext::OnDestroyed() {
    if (qf::RangeSensor* s = Sensor()) s->Unsubscribe(sensorToken_);
    // Set at the end of the registrations in OnStart; a component destroyed before that has no bus
    // listeners to remove.
    if (!subscribed_) return;
    EventManager::Instance().RemoveListener(QuillfrayEvents::event_CreateUnit,
                                            EventManager::OnEventHandler(this, &CombatContext::OnBusEvent));
    EventManager::Instance().RemoveListener(QuillfrayEvents::event_PersonDeath,
                                            EventManager::OnEventHandler(this, &CombatContext::OnBusEvent));
}

void CombatContext::OnBusEvent(const EventDesc<>& desc, const EventArgs& args) {
    if (args.empty()) return;
    // Serves both events, so the first argument of the death event must be a unit reference as
    // well.
    qf::Ref<Character> ref = QuillfrayEvents::event_CreateUnit.GetArg1(args);
    Character* unit = ref.tryGet();
    Character* me = self.tryGet();
    if (!unit || !me || unit->group == me->group) return;
    // One handler is registered for both events, and they are told apart by the address of their
    // descriptor.
    if (&desc == &QuillfrayEvents::event_CreateUnit) {
        // Only enemy units that carry LoseOnDead are listed, each of them once even if its
        // creation is announced again.
        if (!unit->object().Get<LoseOnDead>()) return;
        for (auto& t : importantTargets)
            if (t.tryGet() == unit) return;
        importantTargets.emplace_back(unit);
    } else if (&desc == &QuillfrayEvents::event_PersonDeath) {
        std::erase_if(importantTargets, [unit](const qf::Ref<Character>& t) { return t.tryGet() == unit; });
    }
}

void SetTargetToMe::OnStart() { _character = qf::Ref<Character>(object().Get<Character>()); }

void SetTargetToMe::OnUpdate() {
    // The field is stored as a plain component, so its interface is found by a cast. An unset
    // field or one of another type makes this do nothing.
    auto* f = dynamic_cast<IUnitField*>(field.tryGet());
    Character* me = _character.tryGet();
    if (!f || !me) return;
    for (auto& entry : f->Characters()) {
        Character* c = entry.tryGet();
        if (!c || c->group == me->group) continue;
        // Written anew on each update, so while an enemy stays in the field this replaces whatever
        // target its own search has chosen.
        if (auto* ctx = c->combatContext.tryGet()) ctx->target = qf::Ref<qf::Object>(&object());
    }
}
