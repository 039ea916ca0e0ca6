#pragma once
// A hook that may waive a rewarded ad: true from SkipAd means no ad is shown for that placement and the request
// counts as paid.
#include <string>

class ShowAdInterceptor {
public:
    virtual ~ShowAdInterceptor() = default;
    virtual bool SkipAd(const std::string& position) = 0;
};
