#pragma once
// The trigger volume of a skill or trap area: the objects inside it in order of entering, one entry per collider
// that entered, and queries that leave out what is gone, inactive or dead.
#include <string>
#include <string_view>
#include <vector>

#include "combat/trap/obstacle_traps.h"
#include "engine/object/component.h"
#include "engine/object/object.h"
#include "engine/object/ref.h"
#include "engine/physics/contacts.h"

class SkillAttackRange : public qf::Component,
                         public IInRangeTargets,
                         public qf::ITriggerBegin,
                         public qf::ITriggerEnd {
public:
    static constexpr std::string_view kTypeName = "SkillAttackRange";
    static constexpr size_t kCapacity = 200;

    std::vector<qf::Ref<qf::Object>> _inRange;
    int32_t deadLayer = -1;
    std::vector<qf::Object*> buf;

    SkillAttackRange();
    SkillAttackRange(const SkillAttackRange& o);

    bool InRange(const qf::Object& other) const;
    // The answers share one list: a later query overwrites an earlier answer.
    const std::vector<qf::Object*>& GetInRangeTargets() override;
    const std::vector<qf::Object*>& GetInRangeEnemys(std::string_view selfTag);
    qf::Object* GetInRangeSingleTarget() override;

    // A collider of `o` entered or left (the physics reports a leave also when that collider is disabled or
    // destroyed inside the volume).
    void Enter(qf::Object& o);
    void Exit(const qf::Ref<qf::Object>& o);

    void OnCreate() override;
    void OnDisabled() override;
    void OnTriggerBegin(const qf::TriggerContact& contact) override;
    void OnTriggerEnd(const qf::TriggerContact& contact) override;

private:
    bool Listed(const qf::Object* o) const;
};
