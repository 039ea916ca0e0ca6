#pragma once
// Squash and stretch of a model that a skill flings into an obstacle (layer 20): the fling stops where it is and the
// model punches its scale, once per fling.
#include <string_view>

#include "engine/base/math.h"
#include "engine/object/component.h"
#include "engine/object/ref.h"
#include "engine/physics/contacts.h"
#include "engine/tween/tween.h"

class BeSkillAttackEffectState;

class QResilience : public qf::Component, public qf::IContactStay, public qf::IContactEnd {
public:
    static constexpr std::string_view kTypeName = "QResilience";
    static constexpr int kObstacleLayer = 20;

    qf::Vector3 m_QFactor{0.2f, 0.8f, 0.2f};
    float m_QTime = 0.3f;
    qf::Ref<BeSkillAttackEffectState> beSkillAttackEffectState;
    qf::Tween m_QTween;
    // The model's rest scale: its scale when this component is created (the template's).
    qf::Vector3 m_InitalSize;
    bool intoObstacle = false;
    bool canQScale = false;

    template <class V>
    void Describe(V& v) {
        v("m_QFactor", m_QFactor);
        v("m_QTime", m_QTime);
        v("beSkillAttackEffectState", beSkillAttackEffectState);
    }

    void OpenQScale() { canQScale = true; }
    void CloseQScale() { canQScale = false; }
    void SetInitalSize(qf::Vector3 size) { m_InitalSize = size; }
    void QScale();

    void OnCreate() override;
    void OnUpdate() override;
    void OnContactStay(const qf::Contact& contact) override;
    void OnContactEnd(const qf::Contact& contact) override;
};
