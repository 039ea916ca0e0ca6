/*
 * Turns a position, a mode and a stage into credited rewards. LoadDataSource picks the config row,
 * whose id selects the pool entries and whose circle gives the number of rounds; LuckyDraw then
 * asks GameBonusManager for one reward a round and credits it before the next round starts. No
 * state is kept here between calls: the pool lives in the manager and the rows in ConfigData.
 */
#include "economy/draw/lucky_draw_base.h"

#include <string>

#include "core/config/config_data.h"
#include "core/player/prefs_data_manager.h"
#include "economy/draw/bonus_manager.h"
#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/base/text.h"

namespace {
// A stage that no row covers gets the last row in the table's iteration order, so null comes back
// only for an empty table. The pointer refers into the table itself.
const LuckyDrawData* RowForStage(const ConfigData::Table<LuckyDrawData>& table, int32_t stage) {
    const LuckyDrawData* last = nullptr;
    for (const auto& [key, row] : table) {
        if (row.ContainsStage(stage)) return &row;
        last = &row;
    }
    return last;
}

int32_t CircleOf(const LuckyDrawData& row, GameBonusPosition position) {
    switch (position) {
        case GameBonusPosition::HeroRandom:
            return row.heroCircle;
        case GameBonusPosition::SoldierRandom:
            return row.soldierCircle;
        case GameBonusPosition::EquipmentRandom:
        case GameBonusPosition::MainViewRandom:
            return row.equipCircle;
        default:
            return 1;
    }
}
}  // namespace

bool LuckyDrawBase::LoadDataSource(GameBonusPosition position, Mode dataSource, int32_t stage, int32_t& id,
                                   int32_t& circle) {
    // Cleared first, so that a false return leaves 0 in both.
    id = 0;
    circle = 0;
    const ConfigData& config = ConfigData::Instance();
    switch (dataSource) {
        case Mode::Normal:
        case Mode::High: {
            const auto& table = dataSource == Mode::Normal ? config.luckyDrawDatas : config.highLuckyDrawDatas;
            const LuckyDrawData* row = RowForStage(table, stage);
            if (!row) throw qf::InvalidOperationError("LuckyDraw: the draw table has no row");
            id = qf::ParseInt32(row->id);
            circle = CircleOf(*row, position);
            return true;
        }
        case Mode::Main:
        case Mode::MainHigh: {
            const int32_t type = dataSource == Mode::Main ? 1 : 2;
            const MainLuckyDrawData* chosen = nullptr;
            const MainLuckyDrawData* last = nullptr;
            for (const auto& [key, row] : config.mainLuckyDrawDatas) {
                if (row.type != type) continue;
                // Remembered after the type check, so the fallback for an uncovered stage never
                // takes a row of the other box type.
                last = &row;
                if (row.ContainsStage(stage)) {
                    chosen = &row;
                    break;
                }
            }
            if (!chosen) chosen = last;
            if (!chosen) {
                qf::Log::Error("LuckyDraw: no main-screen draw row of type " + std::to_string(type));
                return false;
            }
            id = qf::ParseInt32(chosen->id);
            circle = chosen->heroCircle;
            return true;
        }
    }
    // Only a value outside the four named modes gets here; it draws one round with row id 0.
    id = 0;
    circle = 1;
    return true;
}

std::vector<std::shared_ptr<GameBonus>> LuckyDrawBase::LuckyDraw(GameBonusPosition position, Mode dataSource,
                                                                 int32_t stage) {
    std::vector<std::shared_ptr<GameBonus>> result;
    if (stage == 0) stage = PrefsDataManager::Instance().Stage.Get();
    int32_t id = 0, circle = 0;
    if (!LoadDataSource(position, dataSource, stage, id, circle) || circle <= 0) return result;
    auto& manager = GameBonusManager::Instance();
    // Goes with each credited reward. It is built once from the requested position, so a reward
    // from the fallback column is credited under the same text.
    const std::string extra = std::to_string(id) + "_" + qf::EnumName(position);
    for (int32_t round = 0; round < circle; ++round) {
        auto reward = std::dynamic_pointer_cast<GameBonus>(manager.GetBonusItem(id, static_cast<int32_t>(position)));
        if (!reward) {
            qf::Log::Error("抽到了空的结果:" + std::to_string(id) + ", " + qf::EnumName(position));
            continue;
        }
        // An amount of 0 marks an empty reward. The second draw uses the same row id and the
        // position one number lower; if that gives nothing, the round is dropped without a log
        // entry, and the result is shorter than circle.
        if (reward->Amount == 0) {
            reward = std::dynamic_pointer_cast<GameBonus>(
                manager.GetBonusItem(id, static_cast<int32_t>(position) - 1));
            if (!reward) continue;
        }
        manager.ApplyBonus(*reward, extra, 1);
        result.push_back(std::move(reward));
    }
    return result;
}
