/*
 * Moves the player's progress forward in stored preferences and tells the rest of the game through
 * broadcasts. The longest path starts at UpLevel, which passes the level's experience to
 * ObtainStageExperience, which in turn may switch the arena through TrySetArena for each stage
 * gained. The value a broadcast is about is stored before it goes out, so listeners can read it
 * back. Unit methods are keyed by item id, which lets soldiers and heroes share the same entries.
 */
#include "core/player/prefs_data_manager.h"

#include <limits>

#include "core/config/config_data.h"
#include "core/framework/event_dictionary.h"
#include "core/framework/gm.h"
#include "core/config/hero_item.h"
#include "core/config/item_mapper.h"
#include "core/framework/quillfray_events.h"
#include "core/framework/scene_data_holder.h"
#include "core/framework/stored_document.h"
#include "economy/box/main_box_manager.h"
#include "engine/base/errors.h"
#include "engine/base/json.h"
#include "engine/base/text.h"

// Goes through the normal setter, so 有单位解锁了 is broadcast on every start and its listeners must
// accept repeats.
void PrefsDataManager::Initialize() {
    SetUnlockPercentage(ItemMapper::GetItemId(DrawItem::Infantry), 1);
}

// ---- level and stage ----

void PrefsDataManager::UpLevel() {
    // The rewards belong to the level just finished, so its row is read before Level goes up.
    const LevelData& row = ConfigData::Instance().GetLevelData(Level.Get());
    const int32_t stageExperience = row.stageEXP;
    const int32_t boxPoint = row.boxPoint;
    const int32_t level = qf::CheckedAdd(Level.Get(), 1);
    Level.Set(level);
    SceneDataHolder::Put("Level", level);
    ObtainStageExperience(stageExperience);
    MainBoxManager::Instance().ObtainMainBoxgrade(boxPoint);
    // Sent last: stage-ups and box points are already applied, and any event_StageUpdated has gone
    // out before it.
    EventDictionary::event_LevelUpdated.Broadcast(level);
}

// Only moves the counter: unlike UpLevel it grants no experience or box points and leaves the
// scene data alone.
void PrefsDataManager::SetLevel(int32_t level) {
    Level.Set(level);
    EventDictionary::event_LevelUpdated.Broadcast(Level.Get());
}

bool PrefsDataManager::ObtainStageExperience(int32_t experience) {
    const auto& config = ConfigData::Instance();
    StageProgress.Set(qf::CheckedAdd(StageProgress.Get(), experience));
    bool stagedUp = false;
    // One gain can earn several stages. If stage 1 needs 100 and stage 2 needs 50, a progress of
    // 170 leaves 70 at stage 2, then 20 at stage 3, provided a stage 3 row exists.
    while (true) {
        const int32_t stage = Stage.Get();
        const StageData* current = config.GetStage(stage);
        // The limit check keeps stage + 1 below from overflowing.
        if (current == nullptr || stage == std::numeric_limits<int32_t>::max()) break;
        // The last configured stage keeps its experience: there is no stage to rise to.
        if (config.GetStage(stage + 1) == nullptr) break;
        const int32_t progress = StageProgress.Get();
        // Strictly more is needed: at a stageEXP of 100, a progress of 100 stays and 101 rises
        // with 1 left over.
        if (progress <= current->stageEXP) break;
        StageProgress.Set(progress - current->stageEXP);
        // Keyed by the stage being completed, not the one being entered.
        StageRewardState.Set(std::to_string(stage), 2);
        Stage.Set(stage + 1);
        TrySetArena(stage + 1);
        // Set rather than added: entering stage 4 makes the ink level 4, whatever UpInkLevel had
        // made of it.
        InkLevel.Set(stage + 1);
        EventDictionary::event_StageUpdated.Broadcast(stage + 1);
        stagedUp = true;
    }
    return stagedUp;
}

const StageData* PrefsDataManager::GetStage() const {
    return ConfigData::Instance().GetStage(Stage.Get());
}

int32_t PrefsDataManager::GetStageProgress() const {
    return StageProgress.Get();
}

void PrefsDataManager::UpAttackLevel() {
    AttackLevel.Set(qf::CheckedAdd(AttackLevel.Get(), 1));
}

void PrefsDataManager::UpDefenseLevel() {
    DefenceLevel.Set(qf::CheckedAdd(DefenceLevel.Get(), 1));
}

void PrefsDataManager::UpInkLevel() {
    InkLevel.Set(qf::CheckedAdd(InkLevel.Get(), 1));
}

// ---- units ----

int32_t PrefsDataManager::GetItemLevel(const std::string& itemId) const {
    return SoldierLevel.Get(itemId);
}

// Levels and stars share one event, and its second argument tells them apart; ItemLevelUp comes
// through here, so it announces too.
void PrefsDataManager::SetItemLevel(const std::string& itemId, int32_t level) {
    SoldierLevel.Set(itemId, level);
    EventDictionary::士兵升级了.Broadcast(itemId, EventDictionary::升级类型::升级);
}

void PrefsDataManager::ItemLevelUp(const std::string& itemId) {
    SetItemLevel(itemId, qf::CheckedAdd(GetItemLevel(itemId), 1));
}

int32_t PrefsDataManager::GetItemStarLevel(const std::string& item) const {
    return SoldierStarLevel.Get(item);
}

void PrefsDataManager::SetItemStarLevel(const std::string& item, int32_t level) {
    SoldierStarLevel.Set(item, level);
    EventDictionary::士兵升级了.Broadcast(item, EventDictionary::升级类型::升星);
}

void PrefsDataManager::ItemStarLevelUp(const std::string& item) {
    SetItemStarLevel(item, qf::CheckedAdd(GetItemStarLevel(item), 1));
}

int32_t PrefsDataManager::GetChip(const std::string& item) const {
    return SoldierChip.Get(item);
}

void PrefsDataManager::SetChip(const std::string& itemId, int32_t num) {
    SoldierChip.Set(itemId, num);
    EventDictionary::英雄碎片改变.Broadcast(itemId);
}

void PrefsDataManager::SetUnlockPercentage(const std::string& itemId, int32_t value) {
    SoldierUnlockPercentage.Set(itemId, value);
    // Other values are stored silently, so locking a unit again sends no event.
    if (value == 1) EventDictionary::有单位解锁了.Broadcast(itemId);
}

bool PrefsDataManager::IsItemUnlocked(const std::string& itemId) const {
    return GM::Instance().Enabled || SoldierUnlockPercentage.Get(itemId) == 1;
}

float PrefsDataManager::GetUnlockPercentage(const std::string& conditionId) const {
    const UnlockConditionData& row = ConfigData::Instance().unlockConditionDatas.At(conditionId);
    const auto count = static_cast<float>(UnlockValue.Get(row.type));
    if (row.value == 0) {
        // Float division by zero, spelled out: a count over nothing is unbounded, nothing over nothing undefined.
        if (count == 0) return std::numeric_limits<float>::quiet_NaN();
        return count > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    }
    // The result is not capped: a count of 5 against 20 gives 0.25, and 30 gives 1.5. Both sides
    // are floats, since integer division would drop the fraction.
    return count / static_cast<float>(row.value);
}

// ---- formation ----

namespace {
// Nothing when the text is not a JSON null or an array of 32-bit integers.
std::optional<std::vector<DrawItem>> ParseFormation(const std::string& text) {
    try {
        // Parsing and conversion sit in the same try, so broken JSON and JSON of the wrong shape
        // are treated alike.
        return qf::FromJson<std::vector<DrawItem>>(qf::ParseJson(text));
    } catch (const qf::JsonError&) {
        return std::nullopt;
    }
}
}  // namespace

std::vector<DrawItem> PrefsDataManager::GetFormationSoldiers() const {
    const std::optional<std::string> stored = Formation.Get();
    const std::string text = stored.value_or(std::string());
    if (auto soldiers = ParseFormation(text)) return *soldiers;
    SetAsideUnreadableDocument(Formation.Key(), text);
    // The default text "[0]" gives a single soldier, DrawItem number 0; the empty list is the last
    // resort if the default cannot be parsed either.
    return ParseFormation(Formation.DefaultValue().value_or(std::string())).value_or(std::vector<DrawItem>());
}

void PrefsDataManager::SetFormationSoldiers(const std::vector<DrawItem>& soldiers) {
    qf::Json document = qf::Json::array();
    // Soldiers are stored by number, so renumbering DrawItem would change the meaning of saved
    // formations.
    for (DrawItem soldier : soldiers) document.push_back(static_cast<int32_t>(soldier));
    Formation.Set(qf::DumpJson(document));
    EventDictionary::上阵士兵改变了.Broadcast();
}

int32_t PrefsDataManager::GetFormationHero() const {
    return Hero.Get();
}

void PrefsDataManager::SetFormationHero(int32_t heroItem) {
    Hero.Set(heroItem);
    EventDictionary::上阵英雄改变了.Broadcast();
}

int32_t PrefsDataManager::GetFormationHeroLevel() const {
    // Hero levels sit in the SoldierLevel family under the hero's item id, so the item number is
    // mapped to its id first.
    return GetItemLevel(ItemMapper::GetItemId(static_cast<HeroItem>(GetFormationHero())));
}

// ---- arena ----

void PrefsDataManager::SetArena(const std::string& arenaId) {
    // Stored first because event_ChangeMap carries no arena id, and listeners have to ask for it.
    Arena.Set(arenaId);
    QuillfrayEvents::event_ChangeMap.Broadcast();
}

void PrefsDataManager::TrySetArena(int32_t stage) {
    const auto& arenas = ConfigData::Instance().arenaDatas;
    for (const auto& [key, row] : arenas) {
        int32_t threshold = 0;
        // Needs an exact match: an arena with stageID 5 is chosen on entering stage 5, not at 6.
        // This works because ObtainStageExperience calls once per stage gained. Rows whose stageID
        // is not a number are skipped.
        if (!qf::TryParseInt32(row.stageID, threshold) || threshold != stage) continue;
        // The first matching row ends the search even without an item, and the current arena then
        // stays.
        if (row.item_Id.empty()) return;
        SetArena(row.item_Id);
        // SetArena has just stored item_Id as the arena key, so this lookup relies on item_Id also
        // being a row key. The notice is stored after event_ChangeMap has gone out.
        ShowArenaMapUnlock.Set(arenas.At(Arena.Get().value_or(std::string())).item_Id);
        return;
    }
}

bool PrefsDataManager::ArenaIsUnlock(const std::string& arenaId) const {
    // Compares with at least, so an arena with stageID 5 stays unlocked at 6 and beyond, unlike
    // the exact match in TrySetArena.
    return Stage.Get() >= qf::ParseInt32(ConfigData::Instance().arenaDatas.At(arenaId).stageID);
}

int32_t PrefsDataManager::GetCurrentArenaLevelNo() const {
    return ConfigData::Instance().arenaDatas.At(Arena.Get().value_or(std::string())).levelNo;
}

// Arena holds a row key, and the item id is read from that row rather than taken from the key
// itself.
std::string PrefsDataManager::GetCurrentArenaMapItemId() const {
    return ConfigData::Instance().arenaDatas.At(Arena.Get().value_or(std::string())).item_Id;
}
