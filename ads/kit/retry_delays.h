#pragma once
// Waits between repeated attempts, in seconds of game time: the n-th retry waits kRetryDelays[min(n-1, last)].
// Shared by the ad units' load retries and the kit's exponential back-off.
#include <array>
#include <cstddef>

inline constexpr std::array<float, 9> kRetryDelays{0, 1, 2, 4, 8, 15, 30, 60, 90};

inline float RetryDelay(size_t failures) {
    if (failures == 0) return kRetryDelays[0];
    const size_t i = failures - 1 < kRetryDelays.size() ? failures - 1 : kRetryDelays.size() - 1;
    return kRetryDelays[i];
}
