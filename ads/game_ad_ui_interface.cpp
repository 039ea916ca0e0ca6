#include "ads/game_ad_ui_interface.h"

#include "engine/frame/views.h"

void GameAdUiInterface::ShowAdLoading() {
    qf::Views::Show("Popup", kPopup);
    popupShown_ = true;
}

void GameAdUiInterface::HideAdLoading() {
    if (!popupShown_) return;
    if (qf::Views::IsVisible("Popup", kPopup)) qf::Views::Hide("Popup", kPopup);
    popupShown_ = false;
}

void GameAdUiInterface::AdNotLoaded() {
    qf::Views::Show("Tips", kNotLoadedTip);
}
