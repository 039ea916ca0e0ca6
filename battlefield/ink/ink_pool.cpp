/*
 * Keeps one side's ink value, decides purchases and notifies the HUD callbacks. Purchases and
 * refill steps both go through SetInkPoolValue, so listeners hear of them, whereas FillUp writes
 * the value directly. Clearing canAutoFillInk switches Consume to its second payment rule.
 */
#include "battlefield/ink/ink_pool.h"

#include <algorithm>

#include "core/framework/quillfray_events.h"
#include "engine/base/log.h"

bool InkPool::Consume(float ink) {
    if (canAutoFillInk) {
        // A price equal to the remaining ink is accepted and leaves exactly 0.
        if (ink > capacity) return false;
        SetInkPoolValue(capacity - ink);
        return true;
    }
    // Refilling is over: whatever ink is left buys one more unit, and the value may go below zero.
    if (capacity <= 0) return false;
    // With 3 left and a price of 10 the value becomes -7, so the next purchase is refused.
    SetInkPoolValue(capacity - ink);
    return true;
}

void InkPool::SetInkPoolValue(float value) {
    float old = capacity;
    capacity = value;
    if (old == value || event_OnRefreshInkUI.empty()) return;
    if (value < old)
        for (const Entry& e : std::vector<Entry>(event_OnPunchInkUI)) e.fn();
    for (const Entry& e : std::vector<Entry>(event_OnRefreshInkUI)) e.fn();
}

void InkPool::FillInkByCapacityMax(int32_t percent) {
    if (percent < 0 || percent > 100) qf::Log::Error("填充墨水参数超出范围");
    // With a maximum of 200 and 5 percent, a step adds 10; from 195 it stops at 200.
    SetInkPoolValue(std::min(capacityMax, capacity + capacityMax * static_cast<float>(percent) / 100.0f));
}

void InkPool::FillUp() {
    capacity = capacityMax;
}

void InkPool::SetInkPoolMax(int32_t value) {
    capacityMax = static_cast<float>(value);
}

void InkPool::FinishFillUp() {
    // Cleared before the broadcast, so listeners already see the pool in its final state.
    // shared_from_this needs the pool to be owned by a shared_ptr.
    canAutoFillInk = false;
    QuillfrayEvents::event_InkPoolStopFillUp.Broadcast(shared_from_this());
}

void InkPool::ExcuteFillInk() {
    SetInkPoolValue(static_cast<float>(fillinkNum));
}

int InkPool::AddRefreshCallback(Callback fn) {
    event_OnRefreshInkUI.push_back({nextToken_, std::move(fn)});
    // Both callback lists draw from one counter, so a token is unique across them.
    return nextToken_++;
}

void InkPool::RemoveRefreshCallback(int token) {
    std::erase_if(event_OnRefreshInkUI, [&](const Entry& e) { return e.token == token; });
}

int InkPool::AddPunchCallback(Callback fn) {
    event_OnPunchInkUI.push_back({nextToken_, std::move(fn)});
    return nextToken_++;
}

void InkPool::RemovePunchCallback(int token) {
    std::erase_if(event_OnPunchInkUI, [&](const Entry& e) { return e.token == token; });
}
