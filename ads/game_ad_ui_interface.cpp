#include "ads/game_ad_ui_interface.h"

#include "engine/frame/views.h"

void GameAdUiInterface::ShowAdLoading() {
    qf::Views::Show("Popup", kPopup);
    _popupShown = true;
}

void GameAdUiInterface::HideAdLoading() {
    if (!_popupShown) return;
    if (qf::Views::IsVisible("Popup", kPopup)) qf::Views::Hide("Popup", kPopup);
    _popupShown = false;
}

void GameAdUiInterface::AdNotLoaded() {
    qf::Views::Show("Tips", kNotLoadedTip);
}
