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
#include "core/config/game_bonus.h"
#include "economy/box/main_box_data.h"
#include "engine/object/routine.h"

// What the box screens show for the manager: the rewards of an opened box, and the overflow offer. The UI installs
// one; without it nothing is shown (the logic runs the same).
class IMainBoxScreens {
public:
    virtual ~IMainBoxScreens() = default;
    // Queues the lucky-draw popup of the credited rewards with the box type's picture, then their progress popup.
    virtual void ShowOpenedBox(const std::vector<std::shared_ptr<GameBonus>>& rewards, MainBoxType type) = 0;
    // Offers the boxes behind the four on show: claim with an ad or throw away.
    virtual void NotifyOverflow(const std::vector<std::shared_ptr<MainBoxData>>& boxes) = 0;
};

class MainBoxManager : public SingletonBase<MainBoxManager>, public IInitialize {
public:
    // Set by the UI's registration; lives for the process.
    static void SetScreens(std::shared_ptr<IMainBoxScreens> screens);
    static IMainBoxScreens* screens();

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

    // A box made elsewhere (a reward): starts its countdown, appends it and saves.
    void AddMainBoxData(std::shared_ptr<MainBoxData> data);
    // Removes that box object and its countdown, then saves; false (nothing changed) when it is not in the list.
    bool RemoveMainBoxData(const std::shared_ptr<MainBoxData>& data);
    // Seconds left on the box's countdown; -1 when it has none.
    float GetRemainingTime(const MainBoxData& data) const;
    // True when the box with that hash stands behind the four on show.
    bool IsInOverflowMainBox(const std::string& id) const;

    // Removes the box, draws its rewards (credited by the draw) and raises event_OpenBox. A box that is not in the
    // list (opened already, thrown away) is refused with a warning.
    void OpenBox(const std::shared_ptr<MainBoxData>& boxData);
    // Starts the speed-up purchase as a routine of this object; a bought speed-up makes the box ready at once.
    void ShowAdUpSpeed(std::shared_ptr<MainBoxData> data);
    qf::Routine AdUpSpeed(std::shared_ptr<MainBoxData> data);
    // A bought speed-up: the countdown at 0 and gone, the box ready to open (not saved, no event).
    static void MakeReadyNow(MainBoxData& data);

    // Of the boxes behind the four on show, the first one counting down (at most one).
    std::vector<std::shared_ptr<MainBoxData>> OverflowBoxes() const;
    // Offers the overflow boxes through the screens; nothing when there are none.
    void CheckAndNotifyBoxOverflow();

protected:
    // A counting-down box whose countdown ran out (or is missing) becomes ready to open.
    void OnUpdate() override;

private:
    std::vector<std::shared_ptr<MainBoxData>> _mainBoxList;
};
