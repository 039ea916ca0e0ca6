/*
 * Answers a unit's stat queries from configuration tables and player progression. The soldier and
 * hero providers read the item from the unit's DrawItemHolder on each query, while the boss
 * provider reads item and row once in OnCreate and works from those. For attack and health,
 * soldiers and heroes on the player's side use their own level and stars, and enemies use the
 * current level's enemy level with one star. Range, speed and frequency fall back to the caller's
 * default when the table has no row, whereas a skill query throws.
 */
#include "combat/stats/value_adjuster.h"

#include <cmath>

#include "combat/targeting/combat_context.h"
#include "combat/unit/character.h"
#include "combat/unit/draw_item_holder.h"
#include "core/config/character_group_dict.h"
#include "core/config/config_data.h"
#include "core/config/item_mapper.h"
#include "core/framework/gm.h"
#include "core/player/hero_data_manager.h"
#include "core/player/prefs_data_manager.h"
#include "core/player/soldier_data_manager.h"
#include "engine/base/errors.h"

namespace {

// The holder is a precondition of the soldier and hero lookups. A missing one throws with the
// object's name instead of yielding stats for some default item.
const DrawItemHolder& Holder(const qf::Component& c) {
    auto* h = c.object().Get<DrawItemHolder>();
    if (!h) throw qf::MissingReferenceError("a stat provider needs a DrawItemHolder on " + c.object().name());
    return *h;
}

const Character* UnitOf(const qf::Component& c) { return c.object().Get<Character>(); }

// Group 0 is the player's side. An object without a Character counts as an enemy.
CharacterGroupDict Side(const qf::Component& c) {
    const Character* u = UnitOf(c);
    return u && u->group == 0 ? CharacterGroupDict::Player : CharacterGroupDict::Enemy;
}

bool IsBaseUnit(const qf::Component& c) { return CharacterUtils::IsBase(c); }

// Looked up on each call, so the numbers follow the player's level as it changes.
const LevelData& CurrentLevel() { return ConfigData::Instance().GetLevelData(PrefsDataManager::Instance().Level.Get()); }

qf::Ref<CombatContext> ContextOf(const qf::Component& c) {
    return qf::Ref<CombatContext>(c.object().Get<CombatContext>());
}

// Skill id 0 means the unit has no skill and gives an empty result without touching the tables.
// Hero and soldier skills are looked up separately, so the flag must match the row that the id
// came from.
std::optional<float> SkillOf(int32_t skillId, bool hero) {
    if (skillId == 0) return std::nullopt;
    return hero ? ConfigData::Instance().GetHeroSkillParam(skillId) : ConfigData::Instance().GetSkillParam(skillId);
}

}  // namespace

// Halves go to the even neighbour: 1.5 × 3 = 4.5 gives 4, and 1.5 × 5 = 7.5 gives 8. The value
// passes through a float, which holds whole numbers exactly only up to 16777216, so 16777217 is
// already rounded before it is scaled.
int64_t ScaleRoundHalfEven(float scale, int64_t value) {
    float product = scale * static_cast<float>(value);
    // NaN has to be caught here, because it compares false with both bounds below and would reach
    // the cast.
    if (!std::isfinite(product)) throw qf::ArgumentError("a scaled stat is not finite");
    float r = std::nearbyint(product);  // the default rounding mode: to nearest, halves to even
    // The bound is 2^63, one more than the largest int64_t, so reaching it is already too much.
    // -2^63 itself still fits, hence the strict comparison on that side. Casting a float outside
    // this range is undefined.
    if (r >= 9.2233720368547758e18f || r < -9.2233720368547758e18f) throw qf::ArgumentError("a scaled stat overflows");
    return static_cast<int64_t>(r);
}

// ---- ValueAdjuster ----

void ValueAdjuster::OnCreate() { combatContext = ContextOf(*this); }

// An enemy soldier has no progression of its own: at enemy level 7 it is looked up with level 7
// and star 1. The player's soldier uses its saved level and stars.
int64_t ValueAdjuster::GetAttack() {
    DrawItem item = Holder(*this).drawItem;
    std::string id = ItemMapper::GetItemId(item);
    auto& soldiers = SoldierDataManager::Instance();
    if (Side(*this) == CharacterGroupDict::Player)
        return soldiers.GetAttack(id, CharacterGroupDict::Player, soldiers.GetSoldierLevel(item), soldiers.GetStarLevel(id));
    return soldiers.GetAttack(id, CharacterGroupDict::Enemy, CurrentLevel().enemyLevel, 1);
}

int64_t ValueAdjuster::GetHp() {
    // A base takes its health from the level data. The test comes before Holder, so a base without
    // a DrawItemHolder doesn't throw here.
    if (IsBaseUnit(*this)) return CurrentLevel().baseHP;
    DrawItem item = Holder(*this).drawItem;
    std::string id = ItemMapper::GetItemId(item);
    auto& soldiers = SoldierDataManager::Instance();
    if (Side(*this) == CharacterGroupDict::Player)
        return soldiers.GetHp(id, CharacterGroupDict::Player, soldiers.GetSoldierLevel(item), soldiers.GetStarLevel(id));
    return soldiers.GetHp(id, CharacterGroupDict::Enemy, CurrentLevel().enemyLevel, 1);
}

float ValueAdjuster::GetAttackRange(float d) {
    // Bases have no use for a soldier row here and keep the caller's value; the alert range and
    // move speed below do the same.
    if (IsBaseUnit(*this)) return d;
    const SoldierData* row = ConfigData::Instance().GetUnitData(Holder(*this).drawItem);
    return row ? row->attackRange : d;
}

float ValueAdjuster::GetAlertRange(float d) {
    if (IsBaseUnit(*this)) return d;
    const SoldierData* row = ConfigData::Instance().GetUnitData(Holder(*this).drawItem);
    return row ? row->alertRange : d;
}

float ValueAdjuster::GetMoveSpeed(float d) {
    if (IsBaseUnit(*this)) return d;
    const SoldierData* row = ConfigData::Instance().GetUnitData(Holder(*this).drawItem);
    return row ? row->movingSpeed : d;
}

float ValueAdjuster::GetAttackFrequency(float d) {
    const SoldierData* row = ConfigData::Instance().GetUnitData(Holder(*this).drawItem);
    return row ? row->attackSpeed : d;
}

std::optional<float> ValueAdjuster::GetSkillParam() {
    DrawItem item = Holder(*this).drawItem;
    const SoldierData* row = ConfigData::Instance().GetUnitData(item);
    // There is no default to fall back on, so a missing row throws. An empty result is thus kept
    // for units that have a row but no skill.
    if (!row) throw qf::KeyNotFoundError("no soldier row for " + qf::EnumName(item));
    return SkillOf(row->skillID, false);
}

// ---- ValueAdjusterHero ----

void ValueAdjusterHero::OnCreate() { combatContext = ContextOf(*this); }

// Follows the same rule as for soldiers, but keyed by the holder's heroItem and answered by the
// hero progression.
int64_t ValueAdjusterHero::GetAttack() {
    HeroItem item = Holder(*this).heroItem;
    std::string id = ItemMapper::GetItemId(item);
    auto& heroes = HeroDataManager::Instance();
    if (Side(*this) == CharacterGroupDict::Player)
        return heroes.GetAttack(id, CharacterGroupDict::Player, heroes.GetHeroLevel(item), heroes.GetStarLevel(id));
    return heroes.GetAttack(id, CharacterGroupDict::Enemy, CurrentLevel().enemyLevel, 1);
}

int64_t ValueAdjusterHero::GetHp() {
    HeroItem item = Holder(*this).heroItem;
    std::string id = ItemMapper::GetItemId(item);
    auto& heroes = HeroDataManager::Instance();
    if (Side(*this) == CharacterGroupDict::Player)
        return heroes.GetHp(id, CharacterGroupDict::Player, heroes.GetHeroLevel(item), heroes.GetStarLevel(id));
    return heroes.GetHp(id, CharacterGroupDict::Enemy, CurrentLevel().enemyLevel, 1);
}

float ValueAdjusterHero::GetAttackRange(float d) {
    // Tested before the holder is read, as in the soldier provider.
    if (IsBaseUnit(*this)) return d;
    const HeroData* row = ConfigData::Instance().GetHeroUnitData(Holder(*this).heroItem);
    return row ? row->attackRange : d;
}

float ValueAdjusterHero::GetAlertRange(float d) {
    if (IsBaseUnit(*this)) return d;
    const HeroData* row = ConfigData::Instance().GetHeroUnitData(Holder(*this).heroItem);
    return row ? row->alertRange : d;
}

float ValueAdjusterHero::GetMoveSpeed(float d) {
    if (IsBaseUnit(*this)) return d;
    const HeroData* row = ConfigData::Instance().GetHeroUnitData(Holder(*this).heroItem);
    return row ? row->movingSpeed : d;
}

float ValueAdjusterHero::GetAttackFrequency(float d) {
    const HeroData* row = ConfigData::Instance().GetHeroUnitData(Holder(*this).heroItem);
    return row ? row->attackSpeed : d;
}

std::optional<float> ValueAdjusterHero::GetSkillParam() {
    HeroItem item = Holder(*this).heroItem;
    const HeroData* row = ConfigData::Instance().GetHeroUnitData(item);
    if (!row) throw qf::KeyNotFoundError("no hero row for " + qf::EnumName(item));
    // The flag sends the id to the hero skill table.
    return SkillOf(row->skillID, true);
}

// ---- ValueAdjusterBoss ----

void ValueAdjusterBoss::OnCreate() {
    combatContext = ContextOf(*this);
    // Without a holder drawItem keeps its TempBoss default. The item must be settled before the
    // next line, which looks up its row.
    if (auto* h = object().Get<DrawItemHolder>()) drawItem = h->drawItem;
    // The row is copied, so the range and speed getters need no further lookup. Without a row
    // unitData stays empty and they return the caller's default.
    if (const SoldierData* row = ConfigData::Instance().GetUnitData(drawItem)) unitData = *row;
}

// The GM scale applies on whichever side the boss stands. A table value of 101 at scale 1.5 gives
// 151.5, which rounds to 152.
int64_t ValueAdjusterBoss::GetAttack() {
    int64_t a = ConfigData::Instance().GetBossAttack(drawItem, Side(*this), CurrentLevel().enemyLevel);
    return ScaleRoundHalfEven(GM::Instance().EnemyAtkScale, a);
}

int64_t ValueAdjusterBoss::GetHp() {
    int64_t h = ConfigData::Instance().GetBossHp(drawItem, Side(*this), CurrentLevel().enemyLevel);
    return ScaleRoundHalfEven(GM::Instance().EnemyHpScale, h);
}

float ValueAdjusterBoss::GetAttackRange(float d) { return unitData ? unitData->attackRange : d; }
float ValueAdjusterBoss::GetAlertRange(float d) { return unitData ? unitData->alertRange : d; }
float ValueAdjusterBoss::GetMoveSpeed(float d) { return unitData ? unitData->movingSpeed : d; }

float ValueAdjusterBoss::GetAttackFrequency(float d) {
    const SoldierData* row = ConfigData::Instance().GetUnitData(drawItem);
    return row ? row->attackSpeed : d;
}

std::optional<float> ValueAdjusterBoss::GetSkillParam() {
    // Depends on OnCreate having filled unitData; before that, or without a table row, this
    // throws.
    if (!unitData) throw qf::KeyNotFoundError("no soldier row for " + qf::EnumName(drawItem));
    return SkillOf(unitData->skillID, false);
}
