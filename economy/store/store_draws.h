#pragma once
// The store's draw buttons and the daily ad gift: which product pays for a draw, which box picture its result
// shows, the draw itself, and the gift's grant.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/config/draw_item.h"
#include "core/config/game_bonus.h"
#include "core/player/currency.h"
#include "economy/shop/product.h"

struct DrawUnitKind {
    ProductRef product;
    MainBoxType type = MainBoxType::Normal;

    // Hero columns: the hero draws and boxes; soldier columns: the soldier ones; any other column: the normal
    // soldier draw with the plain box.
    static DrawUnitKind For(GameBonusPosition positon, bool high);
};

// The guide step during which the soldier draw hands out the tutorial's rewards instead of drawing.
inline constexpr int32_t kStoreTutorialDrawStep = 7501;

// A paid draw: while the tutorial draw step shows, a SoldierRandom draw credits every tutorial SoldierRandom entry
// with "新手引导" (table order) and draws nothing; otherwise the high or normal table's draw at the current stage.
// The credited rewards in order.
std::vector<std::shared_ptr<GameBonus>> StoreDraw(GameBonusPosition positon, bool high, int32_t showingGuideId);

// The daily ad gift: AdGiftTimes + 1, then the diamonds of the first reward row of type 2 ("0" when none) credited
// with "主界面金币广告" and announced with event_GetCurrency. The currency credited.
Currency GrantDailyAdGift();
