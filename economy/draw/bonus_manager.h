#pragma once
// The weighted reward draw: a cached pool of weighted entries from a factory, one draw per (row id, column), and
// interceptors that may answer a draw or swap its candidates.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/config/game_bonus.h"
#include "engine/base/random.h"

template <class T, class V>
class BonusManager {
public:
    using Item = BonusConfigItem<V>;
    using Interceptor = BonusResultInterceptor<T, V>;

    virtual ~BonusManager() = default;
    virtual BonusFactory<T, V>& Factory() = 0;

    // One weighted draw among the entries of (id, position); none when there is no entry and no interceptor
    // answers.
    std::shared_ptr<BonusResult<T>> GetBonusItem(int32_t id, int32_t position) {
        // A copy: an interceptor may unregister itself while it is asked.
        const auto interceptors = _interceptors;
        for (const auto& interceptor : interceptors)
            if (auto answer = interceptor->GetBonusItem(id, position)) return answer;
        if (_luckDraws.empty()) _luckDraws = Factory().LoadBonusList();

        std::vector<Item> candidates;
        for (const Item& item : _luckDraws)
            if (item.Id == id && item.Position == position) candidates.push_back(item);
        if (candidates.empty()) return nullptr;
        std::stable_sort(candidates.begin(), candidates.end(),
                         [](const Item& a, const Item& b) { return a.Weight < b.Weight; });
        if (!interceptors.empty()) {
            std::vector<Item> altered;
            altered.reserve(candidates.size() * interceptors.size());
            for (const Item& candidate : candidates) {
                for (const auto& interceptor : interceptors) {
                    Item swapped;
                    altered.push_back(interceptor->AlterContent(candidate, swapped) ? swapped : candidate);
                }
            }
            candidates = std::move(altered);
        }
        std::vector<int64_t> cumulative(candidates.size());
        int64_t total = 0;
        for (size_t i = 0; i < candidates.size(); ++i) {
            total += candidates[i].Weight;
            cumulative[i] = total;
        }
        const int64_t t = Draw(total);
        size_t chosen = 0;
        for (size_t k = 0; k < cumulative.size(); ++k) {
            if (t < cumulative[k]) {
                chosen = k;
                break;
            }
        }
        return Factory().CreateFrom(candidates[chosen].Content);
    }

    void ApplyBonus(IBonus& item, const std::string& methods, int32_t multiply) { item.Apply(methods, multiply); }

    // The next draw reloads the pool from the factory.
    void InvalidateConfig() { _luckDraws.clear(); }

    void RegisterInterceptor(std::shared_ptr<Interceptor> interceptor) {
        if (!interceptor) return;
        if (std::find(_interceptors.begin(), _interceptors.end(), interceptor) != _interceptors.end()) return;
        _interceptors.push_back(std::move(interceptor));
    }
    void UnregisterInterceptor(const std::shared_ptr<Interceptor>& interceptor) {
        auto it = std::find(_interceptors.begin(), _interceptors.end(), interceptor);
        if (it != _interceptors.end()) _interceptors.erase(it);
    }

protected:
    std::vector<Item> _luckDraws;
    std::vector<std::shared_ptr<Interceptor>> _interceptors;

private:
    // Uniform in [0, total); 0 when the total is 0 or less. Totals beyond 32 bits combine two draws.
    static int64_t Draw(int64_t total) {
        if (total <= 0) return 0;
        if (total <= INT32_MAX) return qf::Random::Range(0, static_cast<int32_t>(total));
        const uint64_t hi = static_cast<uint32_t>(qf::Random::Range(INT32_MIN, INT32_MAX));
        const uint64_t lo = static_cast<uint32_t>(qf::Random::Range(INT32_MIN, INT32_MAX));
        return static_cast<int64_t>(((hi << 32) | lo) % static_cast<uint64_t>(total));
    }
};

// The game's reward draws: the pool of the draw tables through GameBonusFactory.
class GameBonusManager : public BonusManager<std::string, RewardData> {
public:
    static constexpr std::string_view kTypeName = "GameBonusManager";
    static GameBonusManager& Instance();
    BonusFactory<std::string, RewardData>& Factory() override;
    // The cached pool (empty until the first draw).
    const std::vector<Item>& Pool() const { return _luckDraws; }

private:
    GameBonusManager() = default;
};
