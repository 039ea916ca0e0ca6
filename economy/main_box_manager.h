#pragma once
// Main-screen boxes: won levels earn box points, points fill boxes one after another, and a full box counts down
// before it can be opened. The box list and the points not yet given to a box are kept in the key-value store;
// box countdowns are timers of the timer manager named "MainBox:" + the box's hash.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/framework/initialize.h"
#include "core/framework/pref_value.h"
#include "core/framework/singleton_base.h"
#include "economy/main_box_data.h"

class MainBoxManager : public SingletonBase<MainBoxManager>, public IInitialize {
public:
    static constexpr std::string_view kTypeName = "MainBoxManager";

    PrefInt MainBoxgrade{"MainBoxgrade", 0};      // points not yet given to a box
    PrefString MainBox{"MainBox", std::nullopt};  // the box list as JSON

    // Start-up: appends the stored boxes to the list. An unreadable stored list is set aside (no boxes).
    void Initialize() override;
    // The live list; index 0 to 3 are the boxes on show.
    std::vector<std::shared_ptr<MainBoxData>>& GetMainBox() { return _mainBoxList; }
    // Adds points to the pool and, while points remain, fills the boxes in order, appending new boxes as needed;
    // a box that becomes full starts its countdown. A negative reward lowers the pool.
    void ObtainMainBoxgrade(int32_t reward);

    // The countdown of a box: "MainBox:" + hash.
    static std::string Id(const MainBoxData& box);
    // State Timing and a countdown of the box type's waiting time (replacing one of the same name).
    static void ReadyToTiming(MainBoxData& box);
    // Stores the list as JSON under "MainBox".
    void Write();

private:
    std::vector<std::shared_ptr<MainBoxData>> _mainBoxList;
};
