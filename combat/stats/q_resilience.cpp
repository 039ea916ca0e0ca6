#include "combat/stats/q_resilience.h"

#include "combat/state/state_behaviour.h"
#include "engine/object/object.h"

void QResilience::OnCreate() { m_InitalSize = object().localScale(); }

void QResilience::OnUpdate() {
    if (!canQScale || !intoObstacle) return;
    // The fling ends where it is, and with it the skill hit: a stopped repel would otherwise never hand the unit
    // back to its tree.
    if (BeSkillAttackEffectState* state = beSkillAttackEffectState.tryGet()) state->EndRepel();
    QScale();
}

void QResilience::QScale() {
    m_QTween.Kill();
    object().SetLocalScale(m_InitalSize);
    m_QTween = qf::Tweens::PunchScale(object(), m_QFactor, m_QTime, 10, 1);
    canQScale = false;
}

void QResilience::OnContactStay(const qf::Contact& contact) {
    if (!enabled()) return;
    if (qf::Object* o = contact.otherObject.tryGet(); o && o->layer() == kObstacleLayer) intoObstacle = true;
}

void QResilience::OnContactEnd(const qf::Contact& contact) {
    if (!enabled()) return;
    if (qf::Object* o = contact.otherObject.tryGet(); o && o->layer() == kObstacleLayer) intoObstacle = false;
}
