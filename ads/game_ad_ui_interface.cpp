#include "ads/game_ad_ui_interface.h"

void GameAdUiInterface::ShowAdLoading() {
    popup_ = qf::Popups::Get(kPopup);
    popup_->SetLabelTexts({std::string(kLoadingText)});
    popup_->ShowNow();
    // Nothing closes it but HideAdLoading.
    popup_->SetCloseWays(false, false, false, false, false);
}

void GameAdUiInterface::HideAdLoading() {
    if (popup_.alive()) popup_.Hide();
}

void GameAdUiInterface::AdNotLoaded() {
    // A tip: its first label, shown at once, gone by itself after 2 s whatever is tapped.
    qf::PopupHandle tip = qf::Popups::Get(kTipPopup);
    tip->SetLabelTexts({std::string(kNotLoadedTip)});
    tip->autoHideDelay = kTipSeconds;
    tip->SetCloseWays(false, false, false, false, false);
    tip->ShowNow();
}
