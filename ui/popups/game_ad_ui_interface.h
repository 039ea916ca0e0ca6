#pragma once
// The game's screen for the ad facade: the popup "广告加载状态" while an ad loads, and the tip "广告还没加载，请稍后重试" when none is
// ready.
#include <string_view>

#include "ads/ad_ui_interface.h"
#include "engine/ui/view.h"

class GameAdUiInterface : public AdUiInterface {
public:
    static constexpr std::string_view kPopup = "广告加载状态";
    static constexpr std::string_view kLoadingText = "正在加载广告";
    static constexpr std::string_view kNotLoadedTip = "广告还没加载，请稍后重试";

    void ShowAdLoading() override;
    // Harmless when the popup is already hidden (one ad can report several outcomes).
    void HideAdLoading() override;
    void AdNotLoaded() override;

    // The loading popup while it lives (empty before the first show).
    const qf::PopupHandle& loadingPopup() const { return popup_; }

private:
    qf::PopupHandle popup_;
};
