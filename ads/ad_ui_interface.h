#pragma once
// The UI hooks the ad facade calls while it shows a rewarded ad.
class AdUiInterface {
public:
    virtual ~AdUiInterface() = default;
    virtual void ShowAdLoading() = 0;
    virtual void HideAdLoading() = 0;
    virtual void AdNotLoaded() = 0;
};
