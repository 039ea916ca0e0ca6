#pragma once
// Lucky draws: a number of rounds drawn from one column of the draw-table row that covers the player's stage, each
// round credited at once; a round that draws an empty reward falls back to the column's guarantee pool.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/config/game_bonus.h"
#include "engine/base/enum_info.h"

class LuckyDrawBase {
public:
    enum class Mode : int32_t {
        Normal = 0,    // the normal draw table
        High = 1,      // the high draw table
        Main = 2,      // main-screen draw rows of type 1 (normal boxes)
        MainHigh = 3,  // main-screen draw rows of type 2 (high boxes)
    };

    // The row id and the number of rounds for a draw. False when no row can be used (logged); id 0 and circle 0.
    static bool LoadDataSource(GameBonusPosition position, Mode dataSource, int32_t stage, int32_t& id,
                               int32_t& circle);
    // Draws and credits; the credited rewards in draw order. Stage 0 means the player's current stage.
    static std::vector<std::shared_ptr<GameBonus>> LuckyDraw(GameBonusPosition position, Mode dataSource,
                                                             int32_t stage);
};

QF_ENUM_NAMES(LuckyDrawBase::Mode, "Mode", {LuckyDrawBase::Mode::Normal, "Normal"}, {LuckyDrawBase::Mode::High, "High"},
              {LuckyDrawBase::Mode::Main, "Main"}, {LuckyDrawBase::Mode::MainHigh, "MainHigh"});
