#pragma once
// The battle unit: the component on the root of every drawn soldier, home base, hero and boss. It holds the side,
// blood and stamina, the unit's other parts, ticks its behaviour tree every 0.05 s, takes damage, notices death,
// announces hits and deaths on the bus and switches state components when the tree asks.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "combat/unit/property.h"
#include "core/framework/payload_names.h"
#include "engine/base/enum_info.h"
#include "engine/base/math.h"
#include "engine/object/component.h"
#include "engine/animation/animator.h"
#include "engine/physics/contacts.h"
#include "engine/object/object.h"
#include "engine/object/ref.h"

namespace qf {
class RigidBody;
class TreeOwner;
class Collider;
}  // namespace qf

class StateBehaviour;
class CombatContext;
class ThirdPersonController;
class ValueAdjusterBase;
class CharacterModelBridge;
class CharacterExpression;
class BeSkillAttackEffectState;
class GroundedChecker;
class AttackBehaviour;

// Commands written to the behaviour tree's "state" variable as their names.
enum class CharacterCommands : int32_t { Sleep = 0, Standby = 1, Rushing = 2, Win = 3 };
QF_ENUM_NAMES(CharacterCommands, "CharacterCommands", {CharacterCommands::Sleep, "Sleep"},
              {CharacterCommands::Standby, "Standby"}, {CharacterCommands::Rushing, "Rushing"},
              {CharacterCommands::Win, "Win"});

// Parts of a pooled unit that reset themselves between lives.
class IRecycle {
public:
    virtual ~IRecycle() = default;
    virtual void OnReCreate() = 0;
    virtual void OnRecycle() = 0;
};

class Character : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "Character";

    bool _deadPending = false;
    qf::Ref<qf::Object> model;
    Property<int64_t> blood;
    Property<float> stamina;
    int32_t group = 0;
    qf::Ref<GroundedChecker> groundedChecker;
    qf::Ref<qf::RigidBody> rigidbody;
    qf::Ref<CombatContext> combatContext;
    qf::Ref<ThirdPersonController> thirdPersonController;
    qf::Ref<ValueAdjusterBase> valueAdjuster;
    qf::Ref<CharacterModelBridge> characterModelBridge;
    qf::Ref<CharacterExpression> characterExpression;
    qf::Ref<BeSkillAttackEffectState> beSkillAttackEffectState;
    qf::Ref<qf::TreeOwner> behaviourTreeOwner;
    std::vector<qf::Ref<StateBehaviour>> _states;
    bool BeingSmash = false;
    std::vector<std::function<void()>> onRefreshData;
    float _updateInterval = 0.05f;

    template <class V>
    void Describe(V& v) {
        v("model", model);
        v("blood", blood);
        v("stamina", stamina);
        v("group", group);
        v("groundedChecker", groundedChecker);
        v("rigidbody", rigidbody);
        v("combatContext", combatContext);
        v("thirdPersonController", thirdPersonController);
        v("valueAdjuster", valueAdjuster);
        v("characterModelBridge", characterModelBridge);
        v("characterExpression", characterExpression);
        v("beSkillAttackEffectState", beSkillAttackEffectState);
        v("behaviourTreeOwner", behaviourTreeOwner);
    }

    qf::Object* Model() const { return model.tryGet(); }
    int32_t Group() const { return group; }
    void SetGroup(int32_t value) { group = value; }
    int64_t Blood() const { return blood.current(); }
    int64_t MaxBlood() const { return blood.max; }
    float Stamina() const { return stamina.current(); }
    float MoveSpeed() const;
    bool Dead() const { return blood.current() <= 0; }
    bool Falling() const;
    StateBehaviour* CurrentState() const;

    void RefreshData();
    void GiveCommand(CharacterCommands command);
    void GiveCommand(const std::string& text);
    // Enters the first state of exactly this type; false when the unit has none.
    bool SetState(std::type_index type);
    bool SetState(StateBehaviour* state);
    template <class T>
    bool SetState() {
        return SetState(std::type_index(typeid(T)));
    }
    void TakeDamage(int64_t amount);
    void TakeDamage(AttackBehaviour& attack);
    bool ConsumeStamina(float value, bool consumeRemaining);
    void OnFalling() { TakeDamage(blood.current()); }
    void OnHitGround();
    void ClearRivalTarget();
    qf::Bounds GetBounds() const;
    qf::Bounds GetCharacterBounds() const { return GetBounds(); }

    void OnCreate() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnUpdate() override;
    void OnFixedStep() override;
    void OnAfterUpdate() override;

private:
    void OnDead();
    bool statesGathered_ = false;
};

namespace CharacterUtils {
// True when the component's object carries the tag "Base" (home bases).
bool IsBase(const qf::Component& component);
}  // namespace CharacterUtils

// Marks a home base: its death loses its side the battle; marching units head for it.
class LoseOnDead : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "LoseOnDead";
};

// Marks where floating guide pointers are placed under a unit's model.
class FloatUiAnchor : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "FloatUiAnchor";
};

// Relays the animation clip events of the object it sits on to its subscribers.
class AnimatorEventListener : public qf::Component, public qf::IClipEventReceiver {
public:
    static constexpr std::string_view kTypeName = "AnimatorEventListener";
    struct Handler {
        int id;
        std::function<void(std::string_view)> fn;
    };
    std::vector<Handler> events;
    int AddHandler(std::function<void(std::string_view)> fn);
    void RemoveHandler(int id);
    void OnEvent(std::string_view name);
    void OnClipEvent(std::string_view eventName) override { OnEvent(eventName); }

private:
    int nextId_ = 1;
};

class RagDoll;

// On the model: relays the model's animation events to the unit root as "OnAnimatorEvent".
class CharacterModelBridge : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "CharacterModelBridge";
    qf::Ref<Character> character;
    qf::Ref<RagDoll> ragDoll;
    qf::Ref<qf::Object> shadow;
    template <class V>
    void Describe(V& v) {
        v("character", character);
        v("ragDoll", ragDoll);
        v("shadow", shadow);
    }
    void Onevents(std::string_view name);
    void OnCreate() override;

private:
    qf::Ref<AnimatorEventListener> listener_;
    int token_ = 0;
};

class IExpression;

// The unit's four expression lists.
class CharacterExpression : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "CharacterExpression";
    qf::Ref<Character> character;
    std::vector<qf::Ref<IExpression>> takeDamageExpressions;
    std::vector<qf::Ref<IExpression>> deathExpressions;
    std::vector<qf::Ref<IExpression>> hitGroundExpressions;
    std::vector<qf::Ref<IExpression>> meleeAttackExpressions;
    template <class V>
    void Describe(V& v) {
        v("takeDamageExpressions", takeDamageExpressions);
        v("deathExpressions", deathExpressions);
        v("hitGroundExpressions", hitGroundExpressions);
        v("meleeAttackExpressions", meleeAttackExpressions);
    }
    void OnCreate() override;
    void TakeDamagePerform();
    void DeathExpressionsPerform();
    void HitGroundExpressionsPerform();
    void MeleeAttackExpressionsPerform();

private:
    void Run(const std::vector<qf::Ref<IExpression>>& list);
};

// The ground test: grounded on the ground layers, falling over the falling layers.
class GroundedChecker : public qf::Component, public qf::ITriggerBegin, public qf::IContactBegin {
public:
    static constexpr std::string_view kTypeName = "GroundedChecker";
    uint32_t groundLayer = 0;
    uint32_t fallingLayer = 0;
    bool grounded = false;
    template <class V>
    void Describe(V& v) {
        v("groundLayer", groundLayer);
        v("fallingLayer", fallingLayer);
    }
    void OnStart() override { Check(); }
    void OnFixedStep() override { Check(); }
    void OnTriggerBegin(const qf::TriggerContact& contact) override;
    void OnContactBegin(const qf::Contact& contact) override;
    void Check();
};

// Counts the living units among the direct children of a unit holder.
class CharacterCount : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "CharacterCount";
    std::vector<qf::Ref<Character>> characters;
    int GetAliveCharacters() const;
    std::vector<qf::Object*> GetAliveCharactersTransform();
};

// A side registry.
class CharacterGroup {
public:
    int32_t id = 0;
    std::vector<qf::Ref<Character>> _characters;
    void Register(Character& unit);
    void Unregister(Character& unit);
};

// The component types the handle fields above name, so that copying a unit (which walks those fields) sees them
// complete wherever a unit type is registered or instantiated.
#include "combat/attack/attack_behaviour.h"
#include "combat/expression/expression.h"
#include "combat/movement/move_strategy.h"
#include "combat/movement/third_person_controller.h"
#include "combat/ragdoll/rag_doll.h"
#include "combat/skill/skill_manager.h"
#include "combat/state/state_behaviour.h"
#include "combat/stats/q_resilience.h"
#include "combat/stats/value_adjuster.h"
#include "combat/targeting/combat_context.h"
#include "engine/ai/tree_owner.h"
#include "engine/physics/rigid_body.h"
