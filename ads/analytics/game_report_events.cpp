/*
 * Fills the run-time named pairs of the play records from the configuration tables and the
 * player's stored levels. The setters append to the record and return it for chaining. SetSoldiers
 * also notes which slot each soldier took, and SetSoldiersCount relies on that, so it has to come
 * second.
 */
#include "ads/analytics/game_report_events.h"

#include "core/config/config_data.h"
#include "core/config/hero_item.h"
#include "core/config/item_mapper.h"
#include "core/player/prefs_data_manager.h"
#include "engine/base/errors.h"

using Events = GameReportEvents;

Events::StartPlay& Events::StartPlay::SetSoldiers(const std::vector<const SoldierData*>& soldiers) {
    auto& prefs = PrefsDataManager::Instance();
    // Always four slots, so the record has the same names whatever the team size. With two
    // soldiers, slots 3 and 4 get the empty values; a null entry is treated the same way, and a
    // fifth soldier is ignored.
    for (int32_t n = 1; n <= 4; ++n) {
        const std::string slot = "soldier_" + std::to_string(n);
        const SoldierData* row = static_cast<size_t>(n) <= soldiers.size() ? soldiers[size_t(n - 1)] : nullptr;
        if (!row) {
            AppendExtra(slot + "_name", "");
            AppendExtra(slot + "_star", "0");
            AppendExtra(slot + "_lev", "0");
            continue;
        }
        AppendExtra(slot + "_name", row->soliderName);
        AppendExtra(slot + "_star", std::to_string(prefs.GetItemStarLevel(row->soliderID)));
        AppendExtra(slot + "_lev", std::to_string(prefs.GetItemLevel(row->soliderID)));
        // emplace keeps the earlier entry, so an id that appears twice stays linked to its first
        // slot.
        soldiersIndex.emplace(row->soliderID, n);
    }
    return *this;
}

Events::StartPlay& Events::StartPlay::SetHero(const std::optional<std::string>& heroId) {
    if (!heroId || heroId->empty()) {
        AppendExtra("hero", "");
        AppendExtra("hero_star", "");
        AppendExtra("hero_lev", "");
        return *this;
    }
    const HeroData* row = ConfigData::Instance().heroDatas.Find(*heroId);
    // Checked before anything is appended, so a failed lookup adds no hero pairs.
    if (!row) throw qf::KeyNotFoundError("no hero row for " + *heroId);
    auto& prefs = PrefsDataManager::Instance();
    AppendExtra("hero", row->heroName);
    AppendExtra("hero_star", std::to_string(prefs.GetItemStarLevel(*heroId)));
    AppendExtra("hero_lev", std::to_string(prefs.GetItemLevel(*heroId)));
    return *this;
}

Events::StartPlay& Events::StartPlay::SetSoldiersCount(
    const std::vector<std::pair<std::string, int32_t>>& soldiersCount) {
    int32_t counts[4] = {0, 0, 0, 0};
    for (const auto& [id, units] : soldiersCount) {
        auto it = soldiersIndex.find(id);
        // Ids without a slot are passed over, and a repeated id overwrites instead of adding up.
        // With one soldier in slot 3 and 5 units drawn, the counts are 0, 0, 5, 0.
        if (it != soldiersIndex.end() && it->second >= 1 && it->second <= 4) counts[it->second - 1] = units;
    }
    for (int32_t n = 1; n <= 4; ++n)
        AppendExtra("soldier_" + std::to_string(n) + "_count", std::to_string(counts[n - 1]));
    return *this;
}

Events::EndPlay& Events::EndPlay::SetSkillData(const std::vector<std::pair<std::string, int32_t>>& skillData) {
    for (const auto& [id, uses] : skillData) {
        const SkillData* row = nullptr;
        for (const auto& [key, skill] : ConfigData::Instance().skillDatas)
            if (std::to_string(skill.skillID) == id && skill.skillLevel == 1) {
                row = &skill;
                break;
            }
        if (!row) throw qf::KeyNotFoundError("no grade-1 skill row for " + id);
        AppendExtra("skill_" + id + "_name", row->skillName);
        AppendExtra("skill_" + id + "_count", std::to_string(uses));
    }
    return *this;
}
