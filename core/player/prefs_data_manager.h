#pragma once
// The player-progress store: the level to play, the stage with its experience and stage rewards, the attribute
// upgrade levels, the arena, the formation, every unit's level, star, fragments and unlock flag, and the timer
// snapshot entries. Every value lives in the key-value store through typed preferences; nothing is cached.
// Changes are announced on the event bus.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/config/config_records.h"
#include "core/config/draw_item.h"
#include "core/framework/initialize.h"
#include "core/framework/pref_value.h"
#include "core/framework/singleton_not_mount.h"

class PrefsDataManager : public SingletonBaseNotMount<PrefsDataManager>, public IInitialize {
public:
    static constexpr std::string_view kTypeName = "PrefsDataManager";

    // Entries; "_" + a sub-key marks a family read and written per sub-key (an item id, a stage number, ...).
    PrefInt Level{"Level", 1};                        // the level to play next
    PrefInt AttackLevel{"AttackLevel", 1};            // attack upgrade level
    PrefInt DefenceLevel{"DefenceLevel", 1};          // defence upgrade level
    PrefInt InkLevel{"InkLevel", 1};                  // ink upgrade level; the stage number after each stage-up
    PrefInt AdGiftTimes{"AdGiftTimes", 0};            // daily ad gifts taken
    PrefInt Stage{"Stage", 1};                        // the player's stage
    PrefInt SoldierLevel{"SoldierLevel", 1};          // _ item id: unit level (soldiers and heroes)
    PrefInt SoldierStarLevel{"SoldierStarLevel", 1};  // _ item id: unit star level
    PrefInt SoldierChip{"SoldierChip", 0};            // _ item id: fragments held
    PrefInt StageProgress{"StageProgress", 0};        // stage experience within the current stage
    PrefInt StageRewardState{"StageRewardState", 0};  // _ stage: 2 once the stage is completed, 3 once claimed
    PrefInt SoldierUnlockPercentage{"SoldierUnlockPercentage", 0};      // _ item id: 1 = unlocked
    PrefInt UnlockValue{"UnlockValue", 0};                              // _ unlock-condition type: progress counter
    PrefString Arena{"Arena", std::string("1000")};                     // key of the current arena's row
    PrefInt ArenaMapProgress{"ArenaMapProgress", 0};                    // progress within the arena map
    PrefString ShowArenaMapUnlock{"ShowArenaMapUnlock", std::nullopt};  // arena item whose unlock notice is due
    PrefString Formation{"Formation", std::string("[0]")};  // deployed soldiers, a JSON array of DrawItem numbers
    PrefString SelectPremiumDatas{"SelectPremiumDatas", std::nullopt};  // featured offers selected, JSON
    PrefInt Hero{"Hero", -1};                                           // deployed hero as a HeroItem number; -1 = none
    PrefString RemainingTimer{"RemainingTimer", std::nullopt};          // countdown snapshot, JSON key -> seconds
    PrefString CumulativeTimer{"CumulativeTimer", std::nullopt};        // count-up snapshot, JSON key -> seconds
    PrefString StopTime{"StopTime", std::string("1970-01-01 00:00:00")};  // local time of the last snapshot
    PrefInt AutoOpenMainMenu{"AutoOpenMainMenu", -1};  // main-menu page to open on the next visit; -1 = none

    // Start-up: the first soldier kind is unlocked on every start.
    void Initialize() override;

    // ---- level and stage ----
    // After a won battle: level + 1 (also handed to the next battle scene), the level's stage experience and box
    // points, then event_LevelUpdated.
    void UpLevel();
    void SetLevel(int32_t level);
    // Adds stage experience and performs the stage-ups it earns; true when at least one happened. A stage-up needs
    // rows for the current and the next stage; at the last stage the experience stays in StageProgress.
    bool ObtainStageExperience(int32_t experience);
    // The stage row of the current stage, or null.
    const StageData* GetStage() const;
    int32_t GetStageProgress() const;
    void UpAttackLevel();
    void UpDefenseLevel();
    void UpInkLevel();

    // ---- units ----
    int32_t GetItemLevel(const std::string& itemId) const;
    void SetItemLevel(const std::string& itemId, int32_t level);
    void ItemLevelUp(const std::string& itemId);
    int32_t GetItemStarLevel(const std::string& item) const;
    void SetItemStarLevel(const std::string& item, int32_t level);
    void ItemStarLevelUp(const std::string& item);
    int32_t GetChip(const std::string& item) const;
    void SetChip(const std::string& itemId, int32_t num);
    // Announces 有单位解锁了 whenever `value` is 1, also for a unit already unlocked.
    void SetUnlockPercentage(const std::string& itemId, int32_t value);
    // True in GM mode, else when the unlock flag is 1.
    bool IsItemUnlocked(const std::string& itemId) const;
    // The unlock counter of the condition's type divided by the condition's value.
    float GetUnlockPercentage(const std::string& conditionId) const;

    // ---- formation ----
    // The deployed soldiers; an empty list when the stored text is a JSON null. An unreadable stored text is set
    // aside and the default formation applies.
    std::vector<DrawItem> GetFormationSoldiers() const;
    // Stored as given (no length, repeat or unlock check).
    void SetFormationSoldiers(const std::vector<DrawItem>& soldiers);
    int32_t GetFormationHero() const;
    void SetFormationHero(int32_t heroItem);
    int32_t GetFormationHeroLevel() const;

    // ---- arena ----
    void SetArena(const std::string& arenaId);
    // Makes the first arena unlocked at `stage` the current one and queues its unlock notice.
    void TrySetArena(int32_t stage);
    bool ArenaIsUnlock(const std::string& arenaId) const;
    int32_t GetCurrentArenaLevelNo() const;
    std::string GetCurrentArenaMapItemId() const;
};
