/*
 * Trigger contacts fill a range list, a motion driver opens a skill's detection, and the skill's
 * next update acts on what the range then reports. canSkillDetection links driver and skill: it
 * stays set while no target is found and is cleared after a pass that had targets. The saw reopens
 * it on a timer and the spring board during its rise, while a hook that catches something sends
 * its linked board driver back to the start of the cycle. Thrown or pulled objects have their
 * navigation agent off until their tween is done.
 */
#include "combat/trap/obstacle_traps.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "combat/unit/character.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/content/template.h"
#include "engine/frame/time.h"
#include "engine/navigation/nav_agent.h"

namespace {

void SetAgent(qf::Object& o, bool on) {
    if (auto* agent = o.Get<qf::NavAgent>()) agent->SetEnabled(on);
}

}  // namespace

// ---------------------------------------------------------------- range

const std::vector<qf::Object*>& TriggerTargetList::GetInRangeTargets() {
    const int dead = qf::Layers::NameToLayer("Dead");
    std::vector<qf::Object*>& out = answer_;
    out.clear();
    for (const auto& r : inside_) {
        qf::Object* o = r.tryGet();
        if (o == nullptr || !o->activeInTree() || o->pendingDestroy()) continue;
        // A negative index stands for a missing "Dead" layer, and then nothing is filtered by
        // layer.
        if (dead >= 0 && o->layer() == dead) continue;
        out.push_back(o);
    }
    return out;
}

qf::Object* TriggerTargetList::GetInRangeSingleTarget() {
    // Copies the list, so the later reuse of answer_ cannot affect it.
    auto all = GetInRangeTargets();
    return all.empty() ? nullptr : all.front();
}

void TriggerTargetList::Enter(qf::Object& o) {
    // Entries whose object is gone are purged on each entry and exit, so the list does not keep
    // growing with objects destroyed inside the volume.
    std::erase_if(inside_, [](const auto& r) { return !r.alive(); });
    for (const auto& r : inside_)
        if (r.tryGet() == &o) return;
    inside_.emplace_back(&o);
}

void TriggerTargetList::Exit(qf::Object& o) {
    std::erase_if(inside_, [&](const auto& r) { return !r.alive() || r.tryGet() == &o; });
}

void TriggerTargetList::OnTriggerBegin(const qf::TriggerContact& contact) {
    if (qf::Object* o = contact.otherObject.tryGet()) Enter(*o);
}

void TriggerTargetList::OnTriggerEnd(const qf::TriggerContact& contact) {
    if (qf::Object* o = contact.otherObject.tryGet()) Exit(*o);
}

// ---------------------------------------------------------------- base

IInRangeTargets* BaseObstacleSkill::range() const {
    // The setting is typed as a plain component, so the interface is found by a cast. The result
    // is null both for an empty reference and for a component that is no range, and the skills
    // read null as no targets.
    qf::Component* c = skillAttackRange.tryGet();
    return c != nullptr ? dynamic_cast<IInRangeTargets*>(c) : nullptr;
}

bool BaseObstacleSkill::Excute() {
    std::vector<qf::Object*> targets = GetEnemys();
    if (targets.empty()) return false;
    // Handles: acting on one target may destroy or move another.
    std::vector<qf::Ref<qf::Object>> refs(targets.begin(), targets.end());
    for (const auto& r : refs)
        if (qf::Object* o = r.tryGet()) UnitSkill(*o);
    // True means that targets were found, not that they were affected: a saw target without a
    // Character still closes the detection.
    return true;
}

void BaseObstacleSkill::OnUpdate() {
    if (canSkillDetection && Excute()) canSkillDetection = false;
}

// ---------------------------------------------------------------- saw

std::vector<qf::Object*> SawObstacleSkill::GetEnemys() {
    IInRangeTargets* r = range();
    return r != nullptr ? r->GetInRangeTargets() : std::vector<qf::Object*>{};
}

// With damageNum 15 and maxBlood 250 the amount is 37.5, which is rounded up to 38.
int64_t SawObstacleSkill::CutDamage(float damageNum, int64_t maxBlood) {
    const float amount = damageNum / 100.0f * static_cast<float>(maxBlood);
    const float up = std::ceil(amount);
    // The negated comparison also catches NaN, which fails every ordered comparison and becomes 0.
    // Both bounds lie just inside the 64-bit limits of about 9.22e18, because casting a float
    // beyond them is undefined.
    if (!(up > -9.2e18f)) return std::isnan(up) ? 0 : std::numeric_limits<int64_t>::min();
    if (up >= 9.2e18f) return std::numeric_limits<int64_t>::max();
    return static_cast<int64_t>(up);
}

void SawObstacleSkill::UnitSkill(qf::Object& obj) {
    // The range may report a child part of a unit, so the Character is looked for up the tree.
    Character* unit = obj.FindInParents<Character>(true);
    if (unit == nullptr) return;
    unit->TakeDamage(CutDamage(damageNum, unit->MaxBlood()));
}

void SawRun::RunOnce() {
    if (qf::Object* op = operateObj.tryGet()) {
        qf::Vector3 p = op->localPosition();
        p.x = min;
        op->SetLocalPosition(p);
        // Each loop takes movePeriod one way, so with a period of 2 the saw is back at min after 4
        // seconds.
        qf::Tweens::LocalMoveX(*op, max, movePeriod).Ease(qf::Ease::Linear).Loops(-1, qf::LoopMode::Yoyo);
    }
    // Started outside the null check, so a saw without a moving part still deals damage.
    StartRoutine(DamageRoutine(), "Damage");
}

qf::Routine SawRun::DamageRoutine() {
    // The first opening comes at once and the next after each damagePeriod. When canDamage is
    // found false the routine ends, and setting the flag again does not revive it.
    while (canDamage) {
        if (BaseObstacleSkill* s = obstacleSkill.tryGet()) s->OpenSkillDetection();
        co_await qf::WaitSeconds(damagePeriod);
    }
}

void SawRun::AlwaysRunning() {
    if (qf::Object* op = operateObj.tryGet()) op->Rotate(qf::Vector3::down(), rotationSpeed * qf::Time::delta());
}

// ---------------------------------------------------------------- spring board

std::vector<qf::Object*> SpringBoardObstacleSkill::GetEnemys() {
    IInRangeTargets* r = range();
    return r != nullptr ? r->GetInRangeTargets() : std::vector<qf::Object*>{};
}

// Picks a distance and a side at random and keeps the unclamped result in tempX. From x = 4 with
// distance 3 to the positive side, tempX is 7, and a maxX of 6 makes the returned value 6.
float SpringBoardObstacleSkill::GetMoveX(const qf::Object& obj) {
    const float d = qf::Random::Range(rangeMinXZ, rangeMaxXZ);
    const float s = qf::Random::Range(0, 2) == 1 ? 1.0f : -1.0f;
    const float x = obj.position().x + d * s;
    tempX = x;
    return qf::Mathf::Clamp(x, minX, maxX);
}

float SpringBoardObstacleSkill::GetMoveZ(const qf::Object& obj) {
    const float d = qf::Random::Range(rangeMinXZ, rangeMaxXZ);
    const float s = qf::Random::Range(0, 2) == 1 ? 1.0f : -1.0f;
    return obj.position().z + d * s;
}

void SpringBoardObstacleSkill::UnitSkill(qf::Object& obj) {
    // An active agent would steer against the tweens, so it is off for the flight.
    SetAgent(obj, false);
    const float apex = qf::Random::Range(rangeMinY, rangeMaxY);
    const float x = GetMoveX(obj);
    const float z = GetMoveZ(obj);
    qf::Ref<qf::Object> thrown(&obj);
    sequence = qf::Tweens::Sequence();
    // The height tween runs twice at half of runTime, up to apex and back, while x and z cross
    // over the whole time: with runTime 1 the peak is reached at 0.5. The apex is passed as drawn,
    // without adding the object's own height.
    sequence.Then(qf::Tweens::MoveY(obj, apex, runTime / 2).Loops(2, qf::LoopMode::Yoyo))
        .With(qf::Tweens::MoveX(obj, x, runTime))
        .With(qf::Tweens::MoveZ(obj, z, runTime))
        .OnDone([thrown] {
            if (qf::Object* o = thrown.tryGet()) SetAgent(*o, true);
        });
}

void SpringBoardRun::RunOnce() {
    qf::Object* op = operateObj.tryGet();
    if (op == nullptr) return;
    qf::Vector3 s = op->localScale();
    s.y = minScale;
    op->SetLocalScale(s);
    // After ImmediateBack has cut a rise short, forStartTrigger can still be false; this direct
    // opening does not depend on it.
    if (BaseObstacleSkill* skill = obstacleSkill.tryGet()) skill->OpenSkillDetection();
    qf::Ref<SpringBoardRun> self(this);
    auto rise = qf::Tweens::ScaleY(*op, maxScale, upTime).Ease(upEase);
    // The first update of a rise opens the detection and forStartTrigger blocks the later ones, so
    // a pass that closes it midway is not followed by a second in the same rise.
    rise.OnEachUpdate([self] {
        SpringBoardRun* r = self.tryGet();
        if (r == nullptr || !r->forStartTrigger) return;
        if (BaseObstacleSkill* skill = r->obstacleSkill.tryGet()) skill->OpenSkillDetection();
        r->forStartTrigger = false;
    });
    // Re-arms the trigger for the next rise and closes an opening that found no target.
    rise.OnRewound([self] {
        SpringBoardRun* r = self.tryGet();
        if (r == nullptr) return;
        r->forStartTrigger = true;
        if (BaseObstacleSkill* skill = r->obstacleSkill.tryGet()) skill->CloseSkillDetection();
    });
    sequence = qf::Tweens::Sequence();
    // With the default times one cycle lasts 1 + 0.2 + 0.5 + 0.2 = 1.9 seconds.
    sequence.Wait(upIntervalTime)
        .Then(rise)
        .Wait(downIntervalTime)
        .Then(qf::Tweens::ScaleY(*op, minScale, downTime).Ease(downEase))
        .Loops(-1, qf::LoopMode::Restart);
}

void SpringBoardRun::ImmediateBack() {
    // Killed first, or the cycle and the tween below would both write the board's y scale.
    sequence.Kill();
    qf::Object* op = operateObj.tryGet();
    if (op == nullptr) return;
    qf::Ref<SpringBoardRun> self(this);
    qf::Tweens::ScaleY(*op, minScale, downTime).Ease(downEase).OnDone([self] {
        // RunOnce begins with its own wait of upIntervalTime, so with the defaults the next rise
        // starts 0.2 + 1 + 1 = 2.2 seconds after this call.
        if (SpringBoardRun* r = self.tryGet()) r->CallAfter([self] {
            if (SpringBoardRun* again = self.tryGet()) again->RunOnce();
        }, r->upIntervalTime);
    });
}

// ---------------------------------------------------------------- hook

void HookClawAnim::SetInitialRotation() {
    if (qf::Object* l = leftClaw.tryGet()) l->SetLocalEulerAngles(leftLocalStartAngle);
    if (qf::Object* r = rightClaw.tryGet()) r->SetLocalEulerAngles(rightLocalStartAngle);
}

void HookClawAnim::SetFinishRotation() {
    if (qf::Object* l = leftClaw.tryGet()) l->SetLocalEulerAngles(leftLocalEndAngle);
    if (qf::Object* r = rightClaw.tryGet()) r->SetLocalEulerAngles(rightLocalEndAngle);
}

void HookClawAnim::StartAnim() {
    // Snapping to the start pose gives the closing tween a fixed beginning, wherever the claws
    // were left.
    SetInitialRotation();
    if (qf::Object* l = leftClaw.tryGet()) qf::Tweens::LocalRotate(*l, leftLocalEndAngle, clawCloseTime);
    if (qf::Object* r = rightClaw.tryGet()) qf::Tweens::LocalRotate(*r, rightLocalEndAngle, clawCloseTime);
}

void HookClawAnim::EndAnim() {
    SetFinishRotation();
    if (qf::Object* l = leftClaw.tryGet()) qf::Tweens::LocalRotate(*l, leftLocalStartAngle, clawOpenTime);
    if (qf::Object* r = rightClaw.tryGet()) qf::Tweens::LocalRotate(*r, rightLocalStartAngle, clawOpenTime);
}

std::vector<qf::Object*> HookObstacleSkill::GetEnemys() {
    IInRangeTargets* r = range();
    // The hook takes one object per pass, the earliest entered that still counts as a target.
    qf::Object* one = r != nullptr ? r->GetInRangeSingleTarget() : nullptr;
    return one != nullptr ? UnitToList(one) : std::vector<qf::Object*>{};
}

void HookObstacleSkill::UnitSkill(qf::Object& obj) {
    if (HookClawAnim* claws = hookClawAnim.tryGet()) claws->StartAnim();
    if (SpringBoardRun* arm = springBoardRun.tryGet()) arm->ImmediateBack();
    SetAgent(obj, false);
    const qf::Vector3 hook = object().position();
    // The end point lies dis away from the hook on the line to the target. With the hook at the
    // origin, a target at (6, 0, 8) and dis 2, it is (1.2, 0, 1.6); a target nearer than dis is
    // moved outwards.
    const qf::Vector3 end = hook + (obj.position() - hook).normalized() * dis;
    qf::Ref<qf::Object> pulled(&obj);
    qf::Ref<HookClawAnim> claws = hookClawAnim;
    // The callback holds references instead of pointers, since target or claws may be destroyed
    // during the pull.
    qf::Tweens::Move(obj, end, time).OnDone([pulled, claws] {
        if (HookClawAnim* c = claws.tryGet()) c->EndAnim();
        if (qf::Object* o = pulled.tryGet()) SetAgent(*o, true);
    });
}

void RegisterObstacleTrapComponents() {
    // The initializer of a function-local static runs once, so repeated calls do not register the
    // types again.
    static const bool done = [] {
        using qf::Components;
        Components::Register<TriggerTargetList>();
        Components::Register<SawObstacleSkill>();
        Components::Register<SawRun>();
        Components::Register<SpringBoardObstacleSkill>();
        Components::Register<SpringBoardRun>();
        Components::Register<HookObstacleSkill>();
        Components::Register<HookClawAnim>();
        return true;
    }();
    (void)done;
}
