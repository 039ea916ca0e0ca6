#pragma once
// The game's analytics reporter on the main scene's "AdManager" object: play sessions, battles, currency and item
// flows, unit level-ups and unlocks, the attribution activation, and the common and user properties. Only the first
// reporter of a run works. Every entry point catches its own errors and logs them: an analytics fault never ends a
// game dispatch.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ads/analytics/game_report_events.h"
#include "core/framework/event_bus.h"
#include "core/player/currency.h"
#include "engine/base/wall_clock.h"
#include "engine/object/component.h"

class GameBonus;

class GameReportManager : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "GameReportManager";
    static constexpr bool kCopyable = false;
    static constexpr float 升级上报窗口间隔 = 5.0f;
    static constexpr float PLAY_SESSION_SPACE = 60.0f;

    void Handler(const EventDesc<>& desc, const EventArgs& data);
    void InstanceOnAssetEvent(const Currency& currency, const std::string& extra);

    void SetCommonData();
    void UpdateGameLevel();
    void UpdateFinancial();
    void UpdateSoldiers();
    void UpdateHero();

    bool hasPendingLevelUp() const { return _levelUpReport != nullptr; }
    static bool initiated() { return _initiated; }
    static void ResetForTests() { _initiated = false; }

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnFocusChanged(bool focused) override;
    void OnDestroyed() override;

private:
    template <class F>
    void Guarded(F&& f);
    void OnBattleStart();
    void OnBattleEnd(bool finished);
    void OnLevelUp(const std::string& id, bool star);
    void OnUnlock(const std::string& id);
    void OnGetItems(const GameBonus* bonus, const std::string& text);
    void OnCostItems(const std::string& id, int64_t amount, const std::string& text);
    void ReportSession(int32_t seconds);

    static inline bool _initiated = false;
    bool _working = false;  // this component is the run's reporter
    float _上报升级剩余时间 = 0;
    std::unique_ptr<GameReportEvents::QualityLevelUp> _levelUpReport;
    float _playTiming = PLAY_SESSION_SPACE;
    qf::LocalDateTime _startTime;
    bool _combatFinished = false;
    // No battle is open until one starts, so leaving a battle scene before any start reports nothing.
    bool _reportedCombatOver = true;
    uint64_t _assetToken = 0;
};
