#pragma once
// Reward lists waiting to be shown on the main menu: the results screen pushes what it showed, the menu takes them
// all at once, merged. One instance for the whole run.
#include <optional>
#include <vector>

#include "core/config/game_bonus.h"

class BonusDisplayQueue {
public:
    static BonusDisplayQueue& Instance();

    void Push(std::vector<GameBonus> list);
    // The oldest list, removed; none when the queue is empty.
    std::optional<std::vector<GameBonus>> Pop();
    // Every queued reward in push order, merged by item id; the queue is empty afterwards.
    std::vector<GameBonus> PopAllMerged();
    void Clear() { _bonusList.clear(); }
    bool empty() const { return _bonusList.empty(); }

private:
    std::vector<std::vector<GameBonus>> _bonusList;
};

// One reward per item id in order of first appearance, amounts added; the inputs are left unchanged.
// OverflowError when a sum leaves 64 bits.
std::vector<GameBonus> MergeBonuses(const std::vector<GameBonus>& input);
