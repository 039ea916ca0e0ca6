#pragma once
// The cell layout of the current level's battlefield, derived from its pair of layout files: the player's drawing
// area from row 0, an empty row, the obstacle block, an empty row, then the enemy's drawing area. All blocks start at
// column 0. Values are cells (x column, y row); "/ 2" halves by integer division.
#include <memory>

#include "battlefield/grid/int_vectors.h"
#include "core/config/layout_records.h"
#include "engine/object/ref.h"

class GridSystem;

class BuilderTools {
public:
    BuilderTools() = delete;

    static qf::Ref<GridSystem> grid;
    static std::shared_ptr<const LineInfo> drawAreaInfo;
    static std::shared_ptr<const BarrierInfo> obstacleInfo;

    static Vector2Int zero;
    static Vector2Int total;
    static Vector2Int center;
    static Vector2Int size;
    static Vector2Int obstacleZero;
    static Vector2Int obstacleTotal;
    static Vector2Int obstacleCenter;
    static Vector2Int obstacleSize;
    static Vector2Int drawArea1Zero;
    static Vector2Int drawArea1Total;
    static Vector2Int drawArea1Center;
    static Vector2Int drawArea1Size;
    static Vector2Int drawArea2Zero;
    static Vector2Int drawArea2Total;
    static Vector2Int drawArea2Center;
    static Vector2Int drawArea2Size;

    // Stores the grid, then Compute.
    static void InitGrid(GridSystem& gridSystem, std::shared_ptr<const LineInfo> lineInfo,
                         std::shared_ptr<const BarrierInfo> barrierInfo);
    // Stores the grid only.
    static void InitGrid(GridSystem& gridSystem);
    // Stores both files and sets every value above, in the order declared. ArgumentError for a missing file.
    static void Compute(std::shared_ptr<const LineInfo> lineInfo, std::shared_ptr<const BarrierInfo> barrierInfo);
    // Logs "网格系统不存在" when no live grid is stored; true when one is.
    static bool ExistGrid();
    // Back to the state before any level (tests, scene changes).
    static void Clear();
};
