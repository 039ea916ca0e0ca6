#include "ui/popups/game_ad_ui_interface.h"

#include <string>

#include "ui/popups/dialog_utils.h"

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
    // The shared tip, which nothing closes early: it stays its 2 s whatever is tapped.
    DialogUtils::ShowTextTips(std::string(kNotLoadedTip), true);
}
