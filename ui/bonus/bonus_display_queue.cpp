/*
 * Keeps reward lists in arrival order until they are asked for, either one list at a time or all
 * flattened together and merged by item id.
 */
#include "ui/bonus/bonus_display_queue.h"

#include <unordered_map>
#include <utility>

#include "core/framework/singleton_registry.h"

BonusDisplayQueue& BonusDisplayQueue::Instance() {
    return SingletonSlot<BonusDisplayQueue>::Get([] { return new BonusDisplayQueue(); });
}

void BonusDisplayQueue::Push(std::vector<GameBonus> list) { _bonusList.push_back(std::move(list)); }

std::optional<std::vector<GameBonus>> BonusDisplayQueue::Pop() {
    if (_bonusList.empty()) return std::nullopt;
    // Moved out first, because the erase overwrites or destroys the front element.
    std::vector<GameBonus> first = std::move(_bonusList.front());
    _bonusList.erase(_bonusList.begin());
    return first;
}

std::vector<GameBonus> BonusDisplayQueue::PopAllMerged() {
    std::vector<GameBonus> all;
    for (const auto& list : _bonusList) all.insert(all.end(), list.begin(), list.end());
    _bonusList.clear();
    return MergeBonuses(all);
}

std::vector<GameBonus> MergeBonuses(const std::vector<GameBonus>& input) {
    std::vector<GameBonus> out;
    std::unordered_map<std::string, size_t> at;
    for (const GameBonus& b : input) {
        // The map holds each id's index in out, and emplace leaves a known id's index alone, so A
        // 2, B 1, A 3 gives A 5, B 1.
        auto [it, fresh] = at.emplace(b.BonusType, out.size());
        if (fresh) {
            out.push_back(b);
            continue;
        }
        GameBonus& kept = out[it->second];
        auto merged = kept.Merge(b);
        kept = GameBonus(merged->BonusType, merged->Amount);
    }
    return out;
}
