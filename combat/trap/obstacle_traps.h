#pragma once
// Obstacle traps: a trap skill that acts on what its trigger range holds whenever its detection is open, and a
// motion driver that moves the trap's visible part and opens the detection at the right moments. Saw, spring board
// and hook. Every number is a setting of the trap's components; traps act on whatever their range reports.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/object/component.h"
#include "engine/object/object.h"
#include "engine/object/ref.h"
#include "engine/object/routine.h"
#include "engine/physics/contacts.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"

// What a trap asks of its trigger range: the objects inside it that exist, are active and are not on the "Dead"
// layer, in order of entering. The answer may be a list the range reuses for its next answer.
class IInRangeTargets {
public:
    virtual ~IInRangeTargets() = default;
    virtual const std::vector<qf::Object*>& GetInRangeTargets() = 0;
    // The first of them, or null.
    virtual qf::Object* GetInRangeSingleTarget() = 0;
};

// A trigger volume listing what entered it (the trap ranges of the level templates).
class TriggerTargetList : public qf::Component, public IInRangeTargets, public qf::ITriggerBegin, public qf::ITriggerEnd {
public:
    static constexpr std::string_view kTypeName = "TriggerTargetList";
    static constexpr bool kCopyable = true;

    const std::vector<qf::Object*>& GetInRangeTargets() override;
    qf::Object* GetInRangeSingleTarget() override;
    void OnTriggerBegin(const qf::TriggerContact& contact) override;
    void OnTriggerEnd(const qf::TriggerContact& contact) override;
    // Also how tests and other volumes feed the list.
    void Enter(qf::Object& o);
    void Exit(qf::Object& o);

private:
    std::vector<qf::Ref<qf::Object>> inside_;
    std::vector<qf::Object*> answer_;
};

class BaseObstacleSkill : public qf::Component {
public:
    // The trap's trigger range: a component that answers IInRangeTargets.
    qf::Ref<qf::Component> skillAttackRange;
    bool canSkillDetection = false;
    template <class V>
    void Describe(V& v) {
        v("skillAttackRange", skillAttackRange);
    }

    // The objects to act on now; empty for none.
    virtual std::vector<qf::Object*> GetEnemys() = 0;
    virtual void UnitSkill(qf::Object& obj) = 0;

    void OpenSkillDetection() { canSkillDetection = true; }
    void CloseSkillDetection() { canSkillDetection = false; }
    // Acts on every current target; false (detection stays open) when there is none.
    bool Excute();
    template <class T>
    static std::vector<T> UnitToList(T unit) {
        return {unit};
    }

    void OnUpdate() override;

protected:
    IInRangeTargets* range() const;
};

class ObstacleRun : public qf::Component {
public:
    qf::Ref<qf::Object> operateObj;
    qf::Ref<BaseObstacleSkill> obstacleSkill;
    template <class V>
    void Describe(V& v) {
        v("operateObj", operateObj);
        v("obstacleSkill", obstacleSkill);
    }
    virtual void RunOnce() = 0;
    virtual void AlwaysRunning() = 0;

    void OnStart() override { RunOnce(); }
    void OnFixedStep() override { AlwaysRunning(); }
};

// ---------------------------------------------------------------- saw

class SawObstacleSkill : public BaseObstacleSkill {
public:
    static constexpr std::string_view kTypeName = "SawObstacleSkill";
    float damageNum = 0;  // percent of the victim's maximum blood
    template <class V>
    void Describe(V& v) {
        BaseObstacleSkill::Describe(v);
        v("damageNum", damageNum);
    }
    std::vector<qf::Object*> GetEnemys() override;
    void UnitSkill(qf::Object& obj) override;
    // damageNum / 100 x maxBlood in single precision, rounded up; saturated at the 64-bit range.
    static int64_t CutDamage(float damageNum, int64_t maxBlood);
};

class SawRun : public ObstacleRun {
public:
    static constexpr std::string_view kTypeName = "SawRun";
    float rotationSpeed = 0;
    float movePeriod = 1;
    float min = 0, max = 0;
    bool canDamage = true;
    float damagePeriod = 1;
    template <class V>
    void Describe(V& v) {
        ObstacleRun::Describe(v);
        v("rotationSpeed", rotationSpeed);
        v("movePeriod", movePeriod);
        v("min", min);
        v("max", max);
        v("canDamage", canDamage);
        v("damagePeriod", damagePeriod);
    }
    void RunOnce() override;
    void AlwaysRunning() override;

private:
    qf::Routine DamageRoutine();
};

// ---------------------------------------------------------------- spring board

class SpringBoardObstacleSkill : public BaseObstacleSkill {
public:
    static constexpr std::string_view kTypeName = "SpringBoardObstacleSkill";
    float minX = 0, maxX = 0;
    float rangeMinY = 0, rangeMaxY = 0;
    float rangeMinXZ = 0, rangeMaxXZ = 0;
    float runTime = 1;
    qf::Tween sequence;
    float tempX = 0;
    template <class V>
    void Describe(V& v) {
        BaseObstacleSkill::Describe(v);
        v("minX", minX);
        v("maxX", maxX);
        v("rangeMinY", rangeMinY);
        v("rangeMaxY", rangeMaxY);
        v("rangeMinXZ", rangeMinXZ);
        v("rangeMaxXZ", rangeMaxXZ);
        v("runTime", runTime);
    }
    std::vector<qf::Object*> GetEnemys() override;
    void UnitSkill(qf::Object& obj) override;
    float GetMoveX(const qf::Object& obj);
    float GetMoveZ(const qf::Object& obj);
};

class SpringBoardRun : public ObstacleRun {
public:
    static constexpr std::string_view kTypeName = "SpringBoardRun";
    float minScale = 1, maxScale = 1;
    float upTime = 0.2f, downTime = 0.2f;
    float upIntervalTime = 1, downIntervalTime = 0.5f;
    qf::Ease upEase = qf::Ease::Linear;
    qf::Ease downEase = qf::Ease::Linear;
    qf::Tween sequence;
    bool forStartTrigger = true;
    template <class V>
    void Describe(V& v) {
        ObstacleRun::Describe(v);
        v("minScale", minScale);
        v("maxScale", maxScale);
        v("upTime", upTime);
        v("downTime", downTime);
        v("upIntervalTime", upIntervalTime);
        v("downIntervalTime", downIntervalTime);
        v("upEase", upEase);
        v("downEase", downEase);
        v("forStartTrigger", forStartTrigger);
    }
    void RunOnce() override;
    void AlwaysRunning() override {}
    // Stops the cycle, drops the board and starts over `upIntervalTime` after it is down.
    void ImmediateBack();
};

// ---------------------------------------------------------------- hook

class HookClawAnim : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "HookClawAnim";
    qf::Ref<qf::Object> leftClaw, rightClaw;
    qf::Vector3 leftLocalStartAngle, leftLocalEndAngle, rightLocalStartAngle, rightLocalEndAngle;
    float clawCloseTime = 0.2f, clawOpenTime = 0.2f;
    template <class V>
    void Describe(V& v) {
        v("leftClaw", leftClaw);
        v("rightClaw", rightClaw);
        v("leftLocalStartAngle", leftLocalStartAngle);
        v("leftLocalEndAngle", leftLocalEndAngle);
        v("rightLocalStartAngle", rightLocalStartAngle);
        v("rightLocalEndAngle", rightLocalEndAngle);
        v("clawCloseTime", clawCloseTime);
        v("clawOpenTime", clawOpenTime);
    }
    void OnStart() override { SetInitialRotation(); }
    void StartAnim();
    void EndAnim();
    void SetInitialRotation();
    void SetFinishRotation();
};

class HookObstacleSkill : public BaseObstacleSkill {
public:
    static constexpr std::string_view kTypeName = "HookObstacleSkill";
    float dis = 1;
    float time = 0.5f;
    qf::Ref<HookClawAnim> hookClawAnim;
    qf::Ref<SpringBoardRun> springBoardRun;
    template <class V>
    void Describe(V& v) {
        BaseObstacleSkill::Describe(v);
        v("dis", dis);
        v("time", time);
        v("hookClawAnim", hookClawAnim);
        v("springBoardRun", springBoardRun);
    }
    std::vector<qf::Object*> GetEnemys() override;
    void UnitSkill(qf::Object& obj) override;
};

void RegisterObstacleTrapComponents();
