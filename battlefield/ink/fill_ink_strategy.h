#pragma once
// Refill strategies of an ink pool. FillInkByPeriodPercent adds a percentage of the maximum every period for a
// limited time after it starts, counts down the last seconds of refilling, and answers the enemy drawer's questions.
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/object/component.h"

class InkPool;

class IFillInkStrategy : public qf::Component {
public:
    std::shared_ptr<InkPool> inkPool;

    // Starts refilling.
    virtual void AutoFillInk() = 0;
    virtual bool GetCanAutoDraw() { return true; }
    virtual bool GetAlwaysDraw() { return true; }

    void SetInkPool(std::shared_ptr<InkPool> pool) { inkPool = std::move(pool); }
};

class FillInkByPeriodPercent : public IFillInkStrategy {
public:
    static constexpr std::string_view kTypeName = "FillInkByPeriodPercent";

    float autoFillInkAllTime = 60;
    float autoFillInkPeriod = 1;
    int32_t autoFillInkPercent = 5;
    int32_t autoDrawEnemyMin = 0;
    int32_t autoDrawEnemyMax = 0;
    float alwaysDrawTime = 0;
    float fillInkTimer = 0;

    template <class V>
    void Describe(V& v) {
        v("autoFillInkAllTime", autoFillInkAllTime);
        v("autoFillInkPeriod", autoFillInkPeriod);
        v("autoFillInkPercent", autoFillInkPercent);
        v("autoDrawEnemyMin", autoDrawEnemyMin);
        v("autoDrawEnemyMax", autoDrawEnemyMax);
        v("alwaysDrawTime", alwaysDrawTime);
    }

    // Starts the refill routine on this component; its first step runs inside the call.
    void AutoFillInk() override;
    // False once refilling is over; otherwise whether the pool holds more than r % of its maximum, r drawn anew in
    // [autoDrawEnemyMin, autoDrawEnemyMax) from the engine's random source.
    bool GetCanAutoDraw() override;
    bool GetAlwaysDraw() override { return alwaysDrawTime < fillInkTimer; }

    // The countdown of the last seconds of refilling (seconds left, from 3 down to 1 with a whole-second period).
    int AddPercentageChanged(std::function<void(int32_t)> fn);
    void RemovePercentageChanged(int token);

private:
    qf::Routine Refill();
    struct Entry {
        int token;
        std::function<void(int32_t)> fn;
    };
    std::vector<Entry> PercentageChangedEvent;
    int nextToken_ = 1;
};
