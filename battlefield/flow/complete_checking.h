#pragma once
// The battle's winner rule, asked after every death.
#include <cstdint>
#include <optional>

class BattleSystem;
class Character;

class ICompleteChecking {
public:
    virtual ~ICompleteChecking() = default;
    // Told of every death, after the referee has updated its counts.
    virtual void OnCharacterDead(BattleSystem& system, Character& deadUnit) = 0;
    // The winning side (Player 0, Enemy 1), or none yet.
    virtual std::optional<int32_t> HasWinner(BattleSystem& system) = 0;
};

// Defending one's home base: a fallen base loses its side the battle; otherwise the enemy wins once the player's ink
// is over and neither side has a unit left. A later death may overwrite the winner; the referee announces only the
// first.
class DefendModeChecking : public ICompleteChecking {
public:
    void OnCharacterDead(BattleSystem& system, Character& deadUnit) override;
    std::optional<int32_t> HasWinner(BattleSystem& system) override;

private:
    std::optional<int32_t> _winner;
};
