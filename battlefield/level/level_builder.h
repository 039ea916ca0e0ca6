#pragma once
// Builds a normal level: root, drawing areas, arena, border, bases, heroes, the obstacle block and a warmed-up unit
// pool, then announces it with event_LevelBuilderOver.
#include <string_view>

#include "battlefield/level/base_level_builder.h"

class LevelBuilder : public BaseLevelBuilder {
public:
    static constexpr std::string_view kTypeName = "LevelBuilder";
    static constexpr int kPreloadTotal = 20;
    static constexpr int kPreloadFrames = 100;

    std::optional<std::string> Prepare(const LevelData& levelData) override;
    void BuildLevel(const LevelData& levelData) override;
    void CreateBase(LevelInfo& levelInfo);
    void BuildObstacleArea(const LevelData& level);
    void PregeneratedItem();

    // The model resource of an obstacle kind: the arena's block for 1, the kind's name otherwise (its decimal text
    // when it has none). None when the text is not an integer.
    static std::optional<std::string> ObstacleModelName(const std::optional<std::string>& barrierType,
                                                        const ArenaData& arena);
};

// Boss levels: the boss builder comes with the boss levels themselves; this one announces the boss mode and builds
// nothing yet, so a boss row is refused by Prepare.
class BossLevelBuilder : public BaseLevelBuilder {
public:
    static constexpr std::string_view kTypeName = "BossLevelBuilder";
    std::optional<std::string> Prepare(const LevelData& levelData) override;
    void BuildLevel(const LevelData& levelData) override;
};
