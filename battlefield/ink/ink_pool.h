#pragma once
// One side's ink. While the pool is still being refilled a unit is bought only when the pool holds its price; once
// refilling is over a unit is bought whenever any ink is left, and the value may go below zero.
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

class InkPool : public std::enable_shared_from_this<InkPool> {
public:
    static constexpr std::string_view kTypeName = "InkPool";
    using Callback = std::function<void()>;

    float capacity = 0;
    float capacityMax = 0;
    bool canAutoFillInk = false;
    int32_t fillinkNum = 0;

    // The payment rule; true when the unit is bought.
    bool Consume(float ink);
    // Sets the value; when it changed and a refresh callback is registered, runs the punch callbacks first if the
    // value went down, then the refresh callbacks.
    void SetInkPoolValue(float value);
    // One refill step of `percent` of the maximum, capped at the maximum; a percent outside 0..100 is logged as
    // "填充墨水参数超出范围" and applied.
    void FillInkByCapacityMax(int32_t percent);
    // Value = maximum, without callbacks.
    void FillUp();
    void SetInkPoolMax(int32_t value);
    // Refilling is over for good; raises event_InkPoolStopFillUp with this pool.
    void FinishFillUp();
    // SetInkPoolValue(fillinkNum).
    void ExcuteFillInk();

    bool HasInk() const { return capacity > 0; }
    bool GetCapacityIsCapacityMax() const { return capacity == capacityMax; }
    float GetInkPoolValue() const { return capacity; }
    float GetInkPoolMax() const { return capacityMax; }
    bool GetCanAutoFillInk() const { return canAutoFillInk; }
    void SetCanAutoFillInk(bool value) { canAutoFillInk = value; }

    // Callbacks are told apart by the token the add returns.
    int AddRefreshCallback(Callback fn);
    void RemoveRefreshCallback(int token);
    int AddPunchCallback(Callback fn);
    void RemovePunchCallback(int token);
    size_t refreshCallbackCount() const { return event_OnRefreshInkUI.size(); }

private:
    struct Entry {
        int token;
        Callback fn;
    };
    std::vector<Entry> event_OnRefreshInkUI;
    std::vector<Entry> event_OnPunchInkUI;
    int nextToken_ = 1;
};
