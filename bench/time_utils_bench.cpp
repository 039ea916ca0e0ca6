// The countdown texts: what the first call costs against a later one (no one-off stall when a countdown first
// shows), and the steady cost of one text.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "core/framework/time_utils.h"

namespace {

double MicrosecondsOf(int32_t t) {
    const auto start = std::chrono::steady_clock::now();
    std::string text = TimeUtils::TimeToDisplayString(t, 0);
    benchmark::DoNotOptimize(text);
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

// Runs before anything else in this program asks for a text, so its first call is the process's first.
void BM_TimeToDisplayStringFirstAndTenthCall(benchmark::State& state) {
    for (auto _ : state) {
        const double first = MicrosecondsOf(3599);
        double tenth = 0;
        for (int i = 2; i <= 10; ++i) tenth = MicrosecondsOf(3599 - i);
        state.counters["first_us"] = first;
        state.counters["tenth_us"] = tenth;
    }
}
BENCHMARK(BM_TimeToDisplayStringFirstAndTenthCall)->Iterations(1);

void BM_TimeToDisplayString(benchmark::State& state) {
    int32_t t = 0;
    for (auto _ : state) {
        std::string text = TimeUtils::TimeToDisplayString(t, static_cast<int32_t>(t & 1));
        benchmark::DoNotOptimize(text);
        t = (t + 7919) % 200000;  // every range: seconds, minutes, hours, days
    }
}
BENCHMARK(BM_TimeToDisplayString)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
