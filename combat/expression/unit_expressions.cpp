/*
 * Plays the visible side of a unit's hits and death: each Expression call takes an effect from a
 * pool or starts tweens, then returns at once while the effect runs on. The classes work
 * independently of each other, and the unit passed in supplies the position, the model and the
 * side's colour. Missing models, templates or parts make an effect shrink or drop out instead of
 * stopping the caller. Popped items are the exception to fire and forget: they are tracked until
 * DestroyCoin hands them back.
 */
#include "combat/expression/unit_expressions.h"

#include <algorithm>

#include "combat/ragdoll/rag_doll.h"
#include "combat/unit/character.h"
#include "combat/vfx/visual_effects.h"
#include "core/config/quillfray_config.h"
#include "core/media/effect_manager.h"
#include "engine/base/random.h"
#include "engine/object/object.h"
#include "engine/pool/pools.h"
#include "engine/tween/tween.h"

// ---------------------------------------------------------------- burst

void PlayParticleExpression::Expression(Character& unit) {
    const qf::LocalDateTime now = qf::LocalDateTime::now();
    // Skipped calls do not move the time stamp. Hits at 0, 0.3 and 0.6 s give bursts at 0 and 0.6
    // s. The stamp starts at the minimum time, so the first call passes.
    if (now - _lastExpressionTime < kMinInterval) return;
    _lastExpressionTime = now;
    // Group 0 gets the player's template and every other group the enemy's.
    const qf::Template* templ = unit.group == 0 ? splitPrefabPlayer.get() : splitPrefabEnemy.get();
    qf::Object* spawned =
        qf::Pools::Named(pool).TakeParticles(templ, unit.GetBounds().center, qf::Quaternion::identity());
    if (spawned == nullptr) return;
    spawned->SetLocalScale(scale);
    const qf::Color color = QuillfrayConfig::GetColor(unit.group);
    if (auto* emitter = spawned->Get<qf::ParticleEmitter>()) emitter->startColor = color;
}

// ---------------------------------------------------------------- items

ItemPopExpression::ItemPopExpression(const ItemPopExpression& o)
    : IExpression(o), itemPre(o.itemPre), num(o.num), offset(o.offset), height(o.height), maxRange(o.maxRange),
      minRange(o.minRange), power(o.power), inertia(o.inertia) {}

void ItemPopExpression::Expression(Character& unit) {
    // A single item is a matter of luck: about six times in ten nothing pops. With num 2 or more
    // the items always pop.
    if (num == 1 && qf::Random::Range(0, 100) < 60) return;
    qf::Object* model = unit.Model();
    const qf::Vector3 p = (model != nullptr ? model->position() : unit.object().position()) + offset;
    for (int32_t i = 0; i < num; ++i) {
        qf::Object* item = qf::Pools::Named(kPool).Take(itemPre.get(), p, qf::Quaternion::identity());
        // A failed take costs only this item; the loop goes on with the rest.
        if (item == nullptr) continue;
        const qf::Vector2 circle = qf::Random::InsideUnitCircle();
        const qf::Vector2 v = circle * qf::Random::Range(0.0f, maxRange);
        const float length = v.magnitude();
        // A zero length would divide by zero, so the direction stays zero and the item lands at
        // the pop point's own x and z.
        const qf::Vector2 d = length > 0 ? v / length : qf::Vector2::zero();
        // The random length is added on top of minRange: with minRange 1 and maxRange 2, items
        // land between 1 and 3 units away. The landing height is the absolute value height, not
        // relative to the unit.
        const float dist = minRange + length;
        const qf::Vector3 landing(p.x + d.x * dist, height, p.z + d.y * dist);
        const qf::Vector3 outward = qf::Vector3(d.x * dist, 0, d.y * dist).normalized();
        // The flight time grows with the jump: power 2 gives 0.36 to 0.44 s.
        const float jumpTime = power * qf::Random::Range(0.18f, 0.22f);
        auto s = qf::Tweens::Sequence();
        s.Then(qf::Tweens::Jump(*item, landing, power, 1, jumpTime).Ease(qf::Ease::InCubic));
        // After landing, the item slides on in the same direction. Dividing by 3 keeps the average
        // speed at 3 units a second, so inertia 0.6 takes 0.2 s.
        s.Then(qf::Tweens::Move(*item, landing + outward * inertia, inertia / 3).Ease(qf::Ease::OutCubic));
        itemList.emplace_back(item);
    }
}

std::vector<qf::Object*> ItemPopExpression::Coins() const {
    std::vector<qf::Object*> out;
    // Items destroyed elsewhere are left out of the result, though their empty references stay in
    // the list.
    for (const auto& r : itemList)
        if (qf::Object* o = r.tryGet()) out.push_back(o);
    return out;
}

void ItemPopExpression::DestroyCoin(qf::Object& coin) {
    auto it = std::find_if(itemList.begin(), itemList.end(), [&](const auto& r) { return r.tryGet() == &coin; });
    // An item that is not in the list is still returned to the pool.
    if (it != itemList.end()) itemList.erase(it);
    qf::Pools::Named(kPool).Return(coin);
}

// ---------------------------------------------------------------- blood, shake

void LeaveBloodExpression::Expression(Character& unit) {
    qf::Object* model = unit.Model();
    const qf::Vector3 at = model != nullptr ? model->position() : unit.object().position();
    qf::Object* decal = qf::Pools::Named(pool).Take(prefab.get(), at, qf::Quaternion::identity());
    if (decal == nullptr) return;
    if (auto* blood = decal->Get<BloodSplit>()) {
        blood->size = bloodSize;
        blood->color = QuillfrayConfig::GetColor(unit.group);
    }
}

void CampTakeDamageEffectExpression::Expression(Character&) {
    if (!canPlayEffect) return;
    // Lowered before the shake starts and raised again when it is done, so calls in between are
    // dropped. The callback holds a Ref because the component may be gone by then.
    canPlayEffect = false;
    qf::Ref<CampTakeDamageEffectExpression> self(this);
    qf::Tweens::ShakeScale(object(), param1, qf::Vector3(param2, param2, param2), param3, param4, true)
        .Link(qf::Ref<qf::EngineObject>(this))
        .OnDone([self] {
            if (auto* e = self.tryGet()) e->canPlayEffect = true;
        });
}

// ---------------------------------------------------------------- shrinking, trails

void BodyShrinkExpressions::Expression(Character& unit) {
    CharacterModelBridge* bridge = unit.characterModelBridge.tryGet();
    RagDoll* r = bridge != nullptr ? bridge->ragDoll.tryGet() : nullptr;
    if (r == nullptr) return;
    qf::Object* root = r->root.tryGet();
    qf::Object* body = r->bodyRoot.tryGet();
    if (root == nullptr || body == nullptr) return;
    // Scaling the root pulls its children towards the root's origin, so the root is first moved to
    // the body. With the body directly under it, root at 0 and body at 3: the root goes to 3,
    // which carries the body to 6, and the zero local position brings it back to 3. Swapping the
    // two steps would lose the place where the body lies.
    root->SetPosition(body->position());
    body->SetLocalPosition(qf::Vector3::zero());
    qf::Tweens::Scale(*root, qf::Vector3::zero(), kDuration);
}

void ComponentShrinkExpressions::Expression(Character&) {
    for (const auto& c : components)
        if (qf::Object* o = c.tryGet()) qf::Tweens::Scale(*o, qf::Vector3::zero(), kDuration);
}

void KnifeTrailExpressions::Expression(Character&) {
    for (const auto& p : m_parSystem)
        if (qf::ParticleEmitter* e = p.tryGet()) e->Play();
}

// ---------------------------------------------------------------- explosion

void ExplodeExpression::Expression(Character& unit) {
    qf::Ref<qf::Object> effect = EffectManager::Instance().GetEffect(kEffect);
    // The explosion appears at this component's own object, which need not be the model's
    // position. The model is hidden even when no effect was obtained.
    if (qf::Object* e = effect.tryGet()) e->SetPosition(object().position());
    if (qf::Object* model = unit.Model()) model->SetActive(false);
}
