/*
 * Sends icons flying from a start point to the menu's currency, hero or soldier spots once a
 * reward popup has closed. The animator listens from OnCreate and a target announces itself once,
 * in OnStart, so the animator must exist by then. The closed popup's rewards are copied and passed
 * to CreateAnimator, which picks a target for each reward and starts a PlayAnimator flight where
 * that target is alive.
 */
#include "ui/bonus/recycle_animator.h"

#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "core/config/config_data.h"
#include "core/framework/event_dictionary.h"
#include "core/media/sprite_atlas_manager.h"
#include "economy/box/main_box_data.h"
#include "engine/base/random.h"
#include "engine/object/object.h"
#include "engine/tween/tween.h"
#include "ui/bonus/game_bonus_views.h"

void RecycleAnimatorTarget::OnStart() {
    EventDictionary::event_RegisterRecycleAnimatorTarget.Broadcast(qf::Ref<RecycleAnimatorTarget>(this));
}

void RecycleAnimator::OnCreate() {
    auto& bus = EventManager::Instance();
    bus.AddListener(EventDictionary::event_rewardPopupClose,
                    EventManager::OnEventHandler(this, &RecycleAnimator::OnRewardItem));
    bus.AddListener(EventDictionary::event_RegisterRecycleAnimatorTarget,
                    EventManager::OnEventHandler(this, &RecycleAnimator::OnRegisterTarget));
}

void RecycleAnimator::OnDestroyed() {
    auto& bus = EventManager::Instance();
    bus.RemoveListener(EventDictionary::event_rewardPopupClose,
                       EventManager::OnEventHandler(this, &RecycleAnimator::OnRewardItem));
    bus.RemoveListener(EventDictionary::event_RegisterRecycleAnimatorTarget,
                       EventManager::OnEventHandler(this, &RecycleAnimator::OnRegisterTarget));
}

void RecycleAnimator::OnRegisterTarget(const EventDesc<>&, const EventArgs& data) {
    qf::Ref<RecycleAnimatorTarget> announced = EventDictionary::event_RegisterRecycleAnimatorTarget.GetArg1(data);
    RecycleAnimatorTarget* t = announced.tryGet();
    if (!t) return;
    qf::Ref<qf::Object> at(&t->object());
    // The latest announcement of a kind wins, so a re-created menu replaces its old spots.
    switch (t->target) {
        case RecycleAnimatorTarget::Target::CurrencyGold: m_currencyPosition = at; break;
        case RecycleAnimatorTarget::Target::CurrencyDiamon: m_currencyDiamondPosition = at; break;
        case RecycleAnimatorTarget::Target::MenuHero: m_heroPosition = at; break;
        case RecycleAnimatorTarget::Target::MenuSoldier: m_soldierPosition = at; break;
    }
}

void RecycleAnimator::OnRewardItem(const EventDesc<>&, const EventArgs& data) {
    auto list = EventDictionary::event_rewardPopupClose.GetArg1(data);
    // The routine gets its own copies, so later changes to the shared entries do not reach it;
    // null entries are dropped.
    std::vector<GameBonus> copy;
    if (list)
        for (const auto& b : *list)
            if (b) copy.emplace_back(b->BonusType, b->Amount);
    StartRoutine(CreateAnimator(std::move(copy)), "fly-in");
}

qf::Routine RecycleAnimator::CreateAnimator(std::vector<GameBonus> bonusList) {
    for (const GameBonus& bonus : bonusList) {
        std::optional<Currency> currency;
        std::optional<std::string> unit;
        std::shared_ptr<MainBoxData> box;
        if (!bonus.TryGet(currency, unit, box)) continue;
        qf::Ref<qf::Object> target;
        Type type = Type::Normal;
        if (currency) {
            // Currency ids and item ids are numbered separately: currency 1 goes to the diamond
            // spot, while item "1" is drawn as gold in CloneCurrency.
            target = currency->id == 1 ? m_currencyDiamondPosition : m_currencyPosition;
            type = Type::Currency;
        } else if (unit && !unit->empty()) {
            const ItemData* row = ConfigData::Instance().itemDatas.Find(*unit);
            if (!row) continue;
            if (row->enumType == "DrawItem")
                target = m_soldierPosition;
            else if (row->enumType == "HeroItem")
                target = m_heroPosition;
            else
                continue;
        } else {
            continue;  // boxes stay where they are
        }
        qf::Object* end = target.tryGet();
        if (!end || end->pendingDestroy()) continue;
        // Not awaited, so the flights of several rewards overlap. The end position is fixed here
        // and does not follow a target that moves.
        StartRoutine(PlayAnimator(bonus, end->position(), type), "flight");
    }
    // The body awaits nothing, so this statement is what makes it a coroutine.
    co_return;
}

qf::Routine RecycleAnimator::PlayAnimator(GameBonus bonus, qf::Vector3 endPosition, Type type) {
    qf::RandomStream& random = qf::Random::visual();
    for (int32_t i = 0; i < Stairs(bonus.Amount); ++i) {
        qf::Object& icon = (type == Type::Currency ? CloneCurrency(bonus) : CloneItem(bonus)).object();
        icon.SetLocalScale(qf::Vector3::zero());
        const qf::Vector3 start = icon.position();
        const qf::Vector2 r = random.InsideUnitCircle();
        // A random point in a disc around the start: with a radius of 100 and r = (0.5, -0.2) the
        // offset is (50, -20).
        const qf::Vector3 burst{start.x + m_radius * r.x, start.y + m_radius * r.y, start.z};
        const float flight = random.Range(0.4f, m_MaxDuration);
        qf::Ref<qf::Object> iconRef(&icon);
        qf::Tweens::Sequence()
            .Then(qf::Tweens::Move(icon, burst, m_PopupDuration))
            .With(qf::Tweens::Scale(icon, 1.0f, m_PopupDuration).Ease(qf::Ease::OutCubic))
            .Wait(m_HoldDuration)
            .Then(qf::Tweens::Move(icon, endPosition, flight).Ease(qf::Ease::OutBack))
            .With(qf::Tweens::Scale(icon, 0.0f, m_MaxDuration))
            .Call([iconRef] {
                if (qf::Object* o = iconRef.tryGet()) qf::Destroy(*o);
            });
        // Staggers the icons by 10 to 40 ms, so 25 of them take between 0.25 and 1 s to launch.
        co_await qf::WaitSeconds(random.Range(0.01f, 0.04f));
    }
}

qf::UIImage& RecycleAnimator::NewIcon(const std::optional<qf::UISpriteName>& sprite) {
    qf::Object& icon = qf::Object::Create("Item", object());
    auto& image = icon.AddComponent<qf::UIImage>();
    // Flying icons cross the menu and must not take its taps.
    image.catchesInput = false;
    if (sprite) {
        image.SetSprite(sprite->atlas, sprite->name);
        image.UseNativeSize();
    }
    qf::Object* from = m_startPosition.tryGet();
    icon.SetPosition(from ? from->position() : object().position());
    return image;
}

qf::UIImage& RecycleAnimator::CloneItem(const GameBonus& bonus) {
    return NewIcon(GameBonusIconMapping::GetIcon(bonus.BonusType));
}

qf::UIImage& RecycleAnimator::CloneCurrency(const GameBonus& bonus) {
    std::optional<qf::UISpriteName> sprite;
    // These two ids use MainView sprites instead of their item rows; if the sprite is missing, the
    // icon still flies without a picture.
    if (bonus.BonusType == "1" || bonus.BonusType == "3") {
        const std::string name = bonus.BonusType == "1" ? "gold" : "diamond";
        auto atlas = SpriteAtlasManager::Instance().GetSpriteAtlas("MainView");
        if (atlas && atlas->GetSprite(name)) sprite = qf::UISpriteName{atlas, name};
    } else {
        sprite = GameBonusIconMapping::GetIcon(bonus.BonusType);
    }
    return NewIcon(sprite);
}

// Turns an amount into an icon count that grows far more slowly and ends at 25. Zero or less gives
// none, and 1 to 4 give that many. From 5 to 99 the result is 5 * log10(sum + 5) rounded down: 5
// gives 5, 50 gives 8 and 99 gives 10.
int32_t RecycleAnimator::Stairs(int64_t sum) {
    if (sum <= 4) return static_cast<int32_t>(sum < 0 ? 0 : sum);
    if (sum <= 99) return static_cast<int32_t>(std::log10(static_cast<float>(sum + 5)) * 5.0f);
    if (sum <= 999) {
        // Logarithm to base 100, times 10 and rounded down: 100 gives 10, 500 gives 13 (from
        // 13.49) and 999 gives 14. From 1000 on the count jumps to 25.
        const float log100 = static_cast<float>(std::log(static_cast<double>(sum)) / std::log(100.0));
        return static_cast<int32_t>(log100 * 10.0f);
    }
    return 25;
}
