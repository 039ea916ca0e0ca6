/*
 * Refills an ink pool one period at a time from a routine and tells listeners the last seconds
 * left. The routine advances fillInkTimer, which also ends its loop, and the pool's canAutoFillInk
 * flag stays set until the pool is told that refilling is over. GetCanAutoDraw reads that same
 * flag before it looks at the ink level.
 */
#include "battlefield/ink/fill_ink_strategy.h"

#include <cmath>

#include "battlefield/ink/ink_pool.h"
#include "engine/base/random.h"
#include "engine/object/routine.h"

void FillInkByPeriodPercent::AutoFillInk() {
    StartRoutine(Refill(), "FillInk");
}

qf::Routine FillInkByPeriodPercent::Refill() {
    if (!inkPool) co_return;
    inkPool->canAutoFillInk = true;
    while (fillInkTimer < autoFillInkAllTime) {
        co_await qf::WaitSeconds(autoFillInkPeriod);
        inkPool->FillInkByCapacityMax(autoFillInkPercent);
        fillInkTimer += autoFillInkPeriod;
        if (PercentageChangedEvent.empty()) continue;
        // The countdown shows at whole seconds only: the timer's tenths, truncated, must be a multiple of 10.
        int32_t t10 = static_cast<int32_t>(fillInkTimer * 10);
        // With 60 s and a period of 1, the timer at 58 gives t10 = 580 and left = 3; 59 gives 2
        // and 60 gives 1.
        if (autoFillInkAllTime - 2 <= static_cast<float>(t10 / 10) && t10 % 10 == 0) {
            int32_t left = static_cast<int32_t>(std::nearbyint(autoFillInkAllTime - fillInkTimer)) + 1;
            // Iterates a copy, so a callback may add or remove listeners without invalidating the
            // loop.
            for (const Entry& e : std::vector<Entry>(PercentageChangedEvent)) e.fn(left);
        }
    }
    inkPool->FinishFillUp();
}

bool FillInkByPeriodPercent::GetCanAutoDraw() {
    if (!inkPool || !inkPool->canAutoFillInk) return false;
    int32_t r = qf::Random::Range(autoDrawEnemyMin, autoDrawEnemyMax);
    // With a maximum of 200 and r = 30, the pool must hold more than 60.
    return inkPool->capacity > inkPool->capacityMax * static_cast<float>(r) / 100.0f;
}

int FillInkByPeriodPercent::AddPercentageChanged(std::function<void(int32_t)> fn) {
    PercentageChangedEvent.push_back({nextToken_, std::move(fn)});
    return nextToken_++;
}

void FillInkByPeriodPercent::RemovePercentageChanged(int token) {
    std::erase_if(PercentageChangedEvent, [&](const Entry& e) { return e.token == token; });
}
