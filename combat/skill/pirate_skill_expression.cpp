/*
 * Plays a throw as a small state machine stepped by physics. SkillAttackEnemy lays out the path
 * and raises isOpenSkill; OnFixedStep then moves the hook one point per step, counting up while
 * isLeave holds and down afterwards, until EndThrow puts things back. These methods share counter,
 * points, target and isLeave, which drive the hook only while isOpenSkill is set.
 * SkillOffBehaviour runs apart from the throw: it changes the sensor's radius and starts a routine
 * that sets it again later.
 */
#include "combat/skill/pirate_skill_expression.h"

#include "combat/stats/value_adjuster.h"
#include "combat/targeting/combat_context.h"
#include "combat/unit/character.h"
#include "engine/frame/time.h"

void PirateSkillExpression::OnStart() {
    if (!lineRenderer.alive()) {
        auto& line = object().AddComponent<qf::LineDrawer>();
        if (lineMaterial) line.SetMaterial(lineMaterial);
        line.startWidth = width;
        line.textureMode = qf::LineTextureMode::Tile;
        line.SetPositionCount(0);
        lineRenderer = qf::Ref<qf::LineDrawer>(&line);
    }
    if (qf::Object* h = moveHook.tryGet()) recordHookPos = h->localPosition();
    ValueAdjusterBase* provider = SkillStatProvider(*this);
    std::optional<float> param = provider ? provider->GetSkillParam() : std::nullopt;
    skillCD = param ? *param : 3.0f;
}

void PirateSkillExpression::SkillAttackEnemy() {
    Character* caster = Caster();
    CombatContext* context = caster ? caster->combatContext.tryGet() : nullptr;
    Character* victim = context ? context->CharacterTarget() : nullptr;
    qf::Object* victimModel = victim ? victim->Model() : nullptr;
    qf::Object* start = startPoint.tryGet();
    if (!victimModel || !start) return;  // nothing to throw at: the animation keeps running
    const float step = qf::Time::fixedStep();
    const float ratio = step > 0 ? skillTime / step : 0.0f;
    // A path needs a point; one shorter than a step cannot be travelled and is not thrown.
    if (!(ratio >= 1)) return;
    // One point per physics step: with skillTime 0.5, a step of 0.02 and hookDis 20 this gives 25
    // points 0.8 apart, the last 19.2 from the start. The cap keeps the cast to int32_t in range.
    const auto n = static_cast<int32_t>(std::fmin(ratio, 1e6f));
    qf::Vector3 d = victimModel->position() - start->position();
    // Dropping y keeps the path level at the start point's height, whatever the height of the
    // target.
    d.y = 0;
    d = d.normalized();
    points.clear();
    for (int32_t i = 0; i < n; ++i)
        points.push_back(start->position() + d * (hookDis / static_cast<float>(n) * static_cast<float>(i)));
    counter = 0;
    isOpenSkill = true;
    if (qf::Animator* a = anim.tryGet()) a->SetSpeed(0);
    forDamageOnce = true;
    isLeave = true;
    if (qf::Object* h = hook.tryGet()) h->SetActive(false);
    if (qf::Object* h = moveHook.tryGet()) h->SetActive(true);
    if (forRecordOnce) {
        ValueAdjusterBase* provider = SkillStatProvider(*this);
        // Read on the first throw and kept; RecoverRange later gives the sensor this radius.
        skillDistance = provider ? provider->GetAttackRange(7) : 7.0f;
        forRecordOnce = false;
    }
}

// Only a unit of the other side is caught: an entry with a Character on itself or above it.
qf::Object* PirateSkillExpression::FindCatch() {
    SkillAttackRange* range = skillAttackRange.tryGet();
    Character* caster = Caster();
    qf::Object* casterModel = caster ? caster->Model() : nullptr;
    if (!range || !caster || !casterModel) return nullptr;
    for (qf::Object* o : range->GetInRangeEnemys(casterModel->tag())) {
        Character* unit = o->FindInParents<Character>(true);
        if (unit && unit != caster && unit->group != caster->group) return o;
    }
    return nullptr;
}

void PirateSkillExpression::OnFixedStep() {
    if (!isOpenSkill) return;
    // The outward flight also starts at counter 0, so isLeave is what tells a finished return from
    // a fresh throw.
    if (counter == 0 && !isLeave) {
        EndThrow();
        return;
    }
    if (points.empty()) {
        EndThrow();
        return;
    }
    // A live catch is kept; with none, the search goes on during the return as well.
    if (!target.alive()) target = qf::Ref<qf::Object>(FindCatch());
    qf::Object* h = moveHook.tryGet();
    qf::Vector3 at;
    if (isLeave) {
        at = points[static_cast<size_t>(counter)];
        if (h) h->SetPosition(at);
        ++counter;
    } else {
        // counter is one past the last point visited, so the return begins on that same point:
        // after 25 points out it reads index 24 first and index 0 last, and the next step ends the
        // throw.
        at = points[static_cast<size_t>(counter - 1)];
        if (h) h->SetPosition(at);
        qf::Object* caught = target.tryGet();
        if (caught && caught->activeInTree() && !caught->pendingDestroy()) {
            if (forDamageOnce) {
                if (Character* unit = caught->FindInParents<Character>(true)) {
                    unit->TakeDamage(damageCount);
                    targetIsBase = CharacterUtils::IsBase(*unit);
                }
                forDamageOnce = false;
            }
            if (!targetIsBase) caught->SetPosition(at);
        }
        --counter;
    }
    if (qf::Object* start = startPoint.tryGet())
        if (qf::LineDrawer* line = lineRenderer.tryGet()) line->SetPositions({start->position(), at});
    if (counter >= static_cast<int32_t>(points.size()) || target.alive()) isLeave = false;
}

void PirateSkillExpression::EndThrow() {
    if (qf::LineDrawer* line = lineRenderer.tryGet()) line->SetPositionCount(0);
    if (qf::Object* h = moveHook.tryGet()) {
        h->SetLocalPosition(recordHookPos);
        h->SetActive(false);
    }
    if (qf::Object* h = hook.tryGet()) h->SetActive(true);
    isOpenSkill = false;
    if (qf::Animator* a = anim.tryGet()) a->SetSpeed(1);
    // Without this the next throw would start with an old catch and turn back after its first
    // step.
    target = {};
    targetIsBase = false;
}

void PirateSkillExpression::SkillOffBehaviour() {
    qf::RangeSensor* sensor = rangeSensor.tryGet();
    if (!sensor) return;
    sensor->SetRadius(5);
    StartRoutine(RecoverRange(), "recover range");
}

qf::Routine PirateSkillExpression::RecoverRange() {
    co_await qf::WaitSeconds(skillCD);
    // The sensor is looked up again because it may have gone during the wait.
    if (qf::RangeSensor* sensor = rangeSensor.tryGet()) sensor->SetRadius(skillDistance);
}

// A unit leaving mid-throw ends the throw as its return would: rope cleared, hook home, animation running.
void PirateSkillExpression::OnDisabled() {
    ISkillExpression::OnDisabled();
    if (isOpenSkill) EndThrow();
}
