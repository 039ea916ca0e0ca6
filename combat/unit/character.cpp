/*
 * Carries a combat unit through its life, from creation through damage and death to recycling and
 * reuse, along with helpers for animation events, expressions, ground checks and unit counts.
 * Damage lowers blood at once but only marks the death as pending, and the next update runs
 * OnDead, outside the call that dealt the damage. OnEnabled starts a life by undoing what OnDead
 * switched off, and OnDisabled ends it and informs the IRecycle parts. The current state is not
 * stored: it is the first gathered state component that is enabled.
 */
#include "combat/unit/character.h"

#include <algorithm>
#include <cmath>

#include "combat/attack/attack_behaviour.h"
#include "combat/expression/expression.h"
#include "combat/movement/third_person_controller.h"
#include "combat/ragdoll/rag_doll.h"
#include "combat/state/state_behaviour.h"
#include "combat/stats/value_adjuster.h"
#include "combat/targeting/combat_context.h"
#include "core/framework/quillfray_events.h"
#include "engine/ai/blackboard.h"
#include "engine/ai/tree_owner.h"
#include "engine/frame/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"

namespace {

// Every IRecycle component of the root and its active descendants, in hierarchy order.
std::vector<IRecycle*> RecycleParts(qf::Object& root) {
    std::vector<IRecycle*> out;
    std::vector<const qf::Object*> tree;
    qf::detail::CollectTree(root, false, tree);
    for (const qf::Object* o : tree)
        for (int i = 0; i < o->componentCount(); ++i)
            if (auto* r = dynamic_cast<IRecycle*>(&o->GetComponentAt(i))) out.push_back(r);
    return out;
}

}  // namespace

float Character::MoveSpeed() const {
    auto* c = thirdPersonController.tryGet();
    return c ? c->maxSpeed : 0.0f;
}

bool Character::Falling() const {
    auto* g = groundedChecker.tryGet();
    // A unit without a ground checker counts as falling, so OnFixedStep keeps setting its drag to
    // 0.
    return !(g && g->grounded);
}

StateBehaviour* Character::CurrentState() const {
    for (auto& s : _states)
        if (auto* p = s.tryGet(); p && p->enabled()) return p;
    return nullptr;
}

void Character::RefreshData() {
    if (auto* adjuster = valueAdjuster.tryGet()) {
        blood.SetMax(adjuster->GetHp(), true);
        if (auto* c = thirdPersonController.tryGet()) c->maxSpeed = adjuster->GetMoveSpeed(c->maxSpeed);
    }
    blood.SetMax(blood.max, true);
    // The handlers run from a copy, so one of them may add or remove handlers while the loop is
    // going.
    auto handlers = onRefreshData;
    for (auto& h : handlers)
        if (h) h();
}

void Character::GiveCommand(CharacterCommands command) { GiveCommand(qf::EnumName(command)); }

void Character::GiveCommand(const std::string& text) {
    // A command is only text under the "state" key and changes no state component here. Without a
    // blackboard it is dropped.
    if (auto* board = object().Get<qf::Blackboard>()) board->Set<std::string>("state", text);
}

bool Character::SetState(std::type_index type) {
    if (!statesGathered_) return false;
    for (auto& s : _states) {
        auto* p = s.tryGet();
        // Compares the exact dynamic type, so asking for a base class does not find a state
        // derived from it.
        if (p && std::type_index(typeid(*p)) == type) return SetState(p);
    }
    return false;
}

bool Character::SetState(StateBehaviour* state) {
    if (!state) return false;
    StateBehaviour* current = CurrentState();
    // Asking for the state already running succeeds without leaving and entering it again.
    if (current == state) return true;
    // The old state leaves before the new one enters. Neither enabled flag is touched here, so the
    // two hooks have to switch them for CurrentState to see the change.
    if (current) current->OnExitState();
    state->OnEnterState();
    return true;
}

void Character::TakeDamage(int64_t amount) {
    // Hits on a dead unit end here, so they raise no expression or event and schedule no second
    // death.
    if (Dead()) return;
    blood.Consume(amount, true);
    // The killing hit still plays its damage expression and broadcasts its event below; OnDead
    // follows in the next update.
    if (blood.current() <= 0) _deadPending = true;
    if (auto* e = characterExpression.tryGet()) e->TakeDamagePerform();
    QuillfrayEvents::event_PersonTakeDamage.Broadcast(qf::Ref<Character>(this));
}

void Character::TakeDamage(AttackBehaviour& attack) {
    if (Dead()) return;
    attack.CauseDamage(*this);
}

bool Character::ConsumeStamina(float value, bool consumeRemaining) {
    // Tiny amounts of either sign are refused: a cost of 0.0005 returns false and leaves stamina
    // untouched.
    if (std::fabs(value) < 0.001f) return false;
    return stamina.Consume(value, consumeRemaining);
}

void Character::OnHitGround() {
    if (auto* e = characterExpression.tryGet()) e->HitGroundExpressionsPerform();
}

void Character::ClearRivalTarget() {
    auto* context = combatContext.tryGet();
    if (!context) return;
    qf::Object* target = context->target.tryGet();
    if (!target) return;
    auto* rival = target->Get<Character>();
    if (!rival) return;
    auto* rivalContext = rival->combatContext.tryGet();
    // Only a mutual pair is cleared. If this unit targets B while B targets C, both keep their
    // targets.
    if (rivalContext && rivalContext->target.tryGet() == &object()) {
        rivalContext->target = {};
        context->target = {};
    }
}

// Joins the boxes of the model's solid colliders. Without a model or a solid collider the result
// is a default-constructed Bounds.
qf::Bounds Character::GetBounds() const {
    qf::Bounds bounds;
    bool any = false;
    if (qf::Object* m = model.tryGet()) {
        for (auto* c : m->GetAll<qf::Collider>()) {
            if (c->isTrigger()) continue;
            if (!any) {
                // The first box is taken as it is, so the default value does not get mixed into
                // the union.
                bounds = c->bounds();
                any = true;
            } else {
                bounds.Encapsulate(c->bounds());
            }
        }
    }
    return bounds;
}

void Character::OnCreate() {
    _states.clear();
    for (auto* s : object().GetAll<StateBehaviour>()) {
        // All states start disabled, so CurrentState is null until one is entered.
        s->SetEnabled(false);
        _states.emplace_back(s);
    }
    statesGathered_ = true;
    // A reference that is already set wins over the component found on the object.
    if (!characterExpression.tryGet()) characterExpression = qf::Ref<CharacterExpression>(object().Get<CharacterExpression>());
    blood.SetMax(blood.max, true);
    stamina.SetMax(0, true);
}

void Character::OnEnabled() {
    RefreshData();
    stamina.SetMax(0, true);
    // A new life starts clean: a smash or a hidden model belongs to the previous life.
    BeingSmash = false;
    // Colliders and the ground checker were switched off by OnDead, so a reused unit needs them
    // back on.
    for (auto* c : object().GetAll<qf::Collider>()) c->SetEnabled(true);
    if (qf::Object* m = model.tryGet()) {
        m->SetActive(true);
        // The model may have been left away from its object in the previous life, so it is put
        // back.
        m->SetPosition(object().position());
    }
    if (auto* g = groundedChecker.tryGet()) g->SetEnabled(true);
    GiveCommand(CharacterCommands::Standby);
    // The parts are told last, when data, colliders, model and the standby command are in place.
    for (IRecycle* r : RecycleParts(object())) r->OnReCreate();
}

void Character::OnDisabled() {
    for (auto& s : _states)
        if (auto* p = s.tryGet()) p->SetEnabled(false);
    // Blood is drained directly and not through TakeDamage, so no death is scheduled and no damage
    // event goes out.
    blood.Consume(blood.current(), true);
    // An object about to be destroyed will not be reused, so its parts get no recycle call.
    if (object().pendingDestroy()) return;
    for (IRecycle* r : RecycleParts(object())) r->OnRecycle();
}

void Character::OnDead() {
    if (auto* g = groundedChecker.tryGet()) g->SetEnabled(false);
    for (auto* c : object().GetAll<qf::Collider>()) c->SetEnabled(false);
    // Done before the expressions and the death event, so their receivers already see a mutual
    // rivalry dissolved.
    ClearRivalTarget();
    if (auto* e = characterExpression.tryGet()) e->DeathExpressionsPerform();
    QuillfrayEvents::event_PersonDeath.Broadcast(qf::Ref<Character>(this));
}

void Character::OnUpdate() {
    if (_deadPending) {
        // Reset before the call, so one pending mark leads to one OnDead.
        _deadPending = false;
        OnDead();
    }
    _updateInterval -= qf::Time::delta();
    if (_updateInterval < 0) {
        // Adding the interval instead of resetting it carries the overshoot over. With 0.01 left
        // and a delta of 0.02 the timer falls to -0.01, the tree ticks and 0.04 remains, which
        // averages 20 ticks a second at short frames. A frame gives one tick at most.
        _updateInterval += 0.05f;
        if (auto* owner = behaviourTreeOwner.tryGet()) owner->Tick();
    }
}

void Character::OnFixedStep() {
    if (!Falling()) return;
    if (auto* body = rigidbody.tryGet()) body->SetDrag(0);
}

// Keeps a living unit upright by removing pitch and roll: (12, 90, 5) becomes (0, 90, 0). Dead
// units are left out and may lie tilted.
void Character::OnAfterUpdate() {
    if (Dead()) return;
    qf::Vector3 e = object().localEulerAngles();
    if (e.x == 0 && e.z == 0) return;
    object().SetLocalEulerAngles(qf::Vector3(0, e.y, 0));
}

bool CharacterUtils::IsBase(const qf::Component& component) { return component.object().CompareTag("Base"); }

int AnimatorEventListener::AddHandler(std::function<void(std::string_view)> fn) {
    events.push_back({nextId_, std::move(fn)});
    return nextId_++;
}

void AnimatorEventListener::RemoveHandler(int id) {
    std::erase_if(events, [id](const Handler& h) { return h.id == id; });
}

void AnimatorEventListener::OnEvent(std::string_view name) {
    // Copied because a handler may add or remove handlers while the event is being delivered.
    auto handlers = events;
    for (auto& h : handlers)
        if (h.fn) h.fn(name);
}

void CharacterModelBridge::Onevents(std::string_view name) {
    Character* unit = character.tryGet();
    if (!unit) return;
    qf::SendNamed(unit->object(), "OnAnimatorEvent", name);
}

// Looks for the animator on this object first and then among its children. The listener is taken
// from this object, else from the animator's object, and is added there if missing.
void CharacterModelBridge::OnCreate() {
    qf::Animator* animator = object().Get<qf::Animator>();
    if (!animator) animator = object().FindInChildren<qf::Animator>(true);
    AnimatorEventListener* listener = object().Get<AnimatorEventListener>();
    if (!listener && animator) listener = animator->object().Get<AnimatorEventListener>();
    if (!listener && animator) listener = &animator->object().AddComponent<AnimatorEventListener>();
    if (listener) {
        // The previous registration is dropped first, so running this again does not deliver each
        // event twice.
        if (auto* old = listener_.tryGet()) old->RemoveHandler(token_);
        listener->RemoveHandler(token_);
        listener_ = qf::Ref<AnimatorEventListener>(listener);
        token_ = listener->AddHandler([this](std::string_view n) { Onevents(n); });
    }
    Character* unit = character.tryGet();
    if (animator && unit) {
        if (auto* c = unit->thirdPersonController.tryGet()) c->animator = qf::Ref<qf::Animator>(animator);
    }
    if (animator)
        if (auto* r = ragDoll.tryGet()) r->animator = qf::Ref<qf::Animator>(animator);
}

void CharacterExpression::OnCreate() {
    if (!character.tryGet()) character = qf::Ref<Character>(object().Get<Character>());
}

void CharacterExpression::Run(const std::vector<qf::Ref<IExpression>>& list) {
    Character* unit = character.tryGet();
    if (!unit) return;
    for (auto& e : list)
        if (auto* p = e.tryGet(); p && p->enabled()) p->Expression(*unit);
}

void CharacterExpression::TakeDamagePerform() { Run(takeDamageExpressions); }
void CharacterExpression::DeathExpressionsPerform() { Run(deathExpressions); }
void CharacterExpression::HitGroundExpressionsPerform() { Run(hitGroundExpressions); }
void CharacterExpression::MeleeAttackExpressionsPerform() { Run(meleeAttackExpressions); }

// Anything on fallingLayer within 1000 below wins and means not grounded. Otherwise ground within
// 0.1 sets the flag, and if neither ray hits, the previous value stays.
void GroundedChecker::Check() {
    qf::RayHit hit;
    qf::Vector3 from = object().position();
    if (qf::Physics::CastRay(qf::Ray(from, qf::Vector3::down()), hit, 1000, fallingLayer)) {
        grounded = false;
        return;
    }
    if (qf::Physics::CastRay(qf::Ray(from, qf::Vector3::down()), hit, 0.1f, groundLayer)) grounded = true;
}

// Contacts only ever set the flag; clearing it is left to Check.
void GroundedChecker::OnTriggerBegin(const qf::TriggerContact& contact) {
    if (auto* o = contact.otherObject.tryGet(); o && qf::Layers::Contains(groundLayer, o->layer())) grounded = true;
}

void GroundedChecker::OnContactBegin(const qf::Contact& contact) {
    if (auto* o = contact.otherObject.tryGet(); o && qf::Layers::Contains(groundLayer, o->layer())) grounded = true;
}

int CharacterCount::GetAliveCharacters() const {
    int n = 0;
    for (qf::Object* child : object().children())
        if (auto* c = child->Get<Character>(); c && !c->Dead()) ++n;
    return n;
}

std::vector<qf::Object*> CharacterCount::GetAliveCharactersTransform() {
    const auto& kids = object().children();
    if (kids.size() > characters.size()) {
        characters.clear();
        // A child without a Character still adds an empty entry, which keeps the cache size
        // comparable with the child count.
        for (qf::Object* child : kids) characters.emplace_back(child->Get<Character>());
    }
    std::vector<qf::Object*> out;
    for (auto& c : characters)
        if (auto* p = c.tryGet(); p && !p->Dead() && !CharacterUtils::IsBase(*p)) out.push_back(&p->object());
    return out;
}

void CharacterGroup::Register(Character& unit) {
    for (auto& c : _characters)
        if (c.tryGet() == &unit) return;
    _characters.emplace_back(&unit);
    unit.group = id;
}

void CharacterGroup::Unregister(Character& unit) {
    std::erase_if(_characters, [&](const qf::Ref<Character>& c) { return c.tryGet() == &unit; });
}
