/*
 * Derives the bounds of the battlefield's blocks from two layout records and keeps them in static
 * members shared by the whole process. Compute derives the numbers; the longer InitGrid stores a
 * grid and then calls it, while the shorter one leaves the layout alone. Readers use the members
 * directly, so they see zeros before the first Compute and the last level's values until the next
 * Compute or Clear.
 */
#include "battlefield/grid/builder_tools.h"

#include <algorithm>

#include "battlefield/grid/grid_system.h"
#include "engine/base/errors.h"
#include "engine/base/log.h"

qf::Ref<GridSystem> BuilderTools::grid;
std::shared_ptr<const LineInfo> BuilderTools::drawAreaInfo;
std::shared_ptr<const BarrierInfo> BuilderTools::obstacleInfo;
Vector2Int BuilderTools::zero;
Vector2Int BuilderTools::total;
Vector2Int BuilderTools::center;
Vector2Int BuilderTools::size;
Vector2Int BuilderTools::obstacleZero;
Vector2Int BuilderTools::obstacleTotal;
Vector2Int BuilderTools::obstacleCenter;
Vector2Int BuilderTools::obstacleSize;
Vector2Int BuilderTools::drawArea1Zero;
Vector2Int BuilderTools::drawArea1Total;
Vector2Int BuilderTools::drawArea1Center;
Vector2Int BuilderTools::drawArea1Size;
Vector2Int BuilderTools::drawArea2Zero;
Vector2Int BuilderTools::drawArea2Total;
Vector2Int BuilderTools::drawArea2Center;
Vector2Int BuilderTools::drawArea2Size;

namespace {
// corner + (far corner - corner) / 2, halved by integer division.
Vector2Int Middle(Vector2Int zero, Vector2Int far) {
    // An odd span rounds towards the near corner: rows 17 to 22 give 17 + 5 / 2 = 19.
    return {zero.x + (far.x - zero.x) / 2, zero.y + (far.y - zero.y) / 2};
}
}  // namespace

void BuilderTools::InitGrid(GridSystem& gridSystem, std::shared_ptr<const LineInfo> lineInfo,
                            std::shared_ptr<const BarrierInfo> barrierInfo) {
    // Stored before Compute checks the files, so when that throws, the new grid stays together
    // with the previous layout.
    grid = qf::Ref<GridSystem>(gridSystem);
    Compute(std::move(lineInfo), std::move(barrierInfo));
}

void BuilderTools::InitGrid(GridSystem& gridSystem) {
    grid = qf::Ref<GridSystem>(gridSystem);
}

void BuilderTools::Compute(std::shared_ptr<const LineInfo> lineInfo, std::shared_ptr<const BarrierInfo> barrierInfo) {
    // Checked before any member is written, so a missing file leaves the previous layout whole.
    if (!lineInfo || !barrierInfo) throw qf::ArgumentError("the battlefield layout needs both layout files");
    drawAreaInfo = std::move(lineInfo);
    obstacleInfo = std::move(barrierInfo);
    const LineInfo& L = *drawAreaInfo;
    const BarrierInfo& B = *obstacleInfo;
    zero = {0, 0};
    // Far corners are exclusive, and the final 2 stands for the two empty rows. With L.row = 5 and
    // B.row = 10 the field has 10 + 10 + 2 = 22 rows.
    total = {std::max(L.column, B.column), B.row + 2 * L.row + 2};
    center = Middle(zero, total);
    size = total;
    // The 1 skips the empty row after the player's area: in the same example the obstacles take
    // rows 6 to 15, with 16 as the exclusive end.
    obstacleZero = {0, L.row + 1};
    obstacleTotal = {B.column, L.row + 1 + B.row};
    obstacleCenter = Middle(obstacleZero, obstacleTotal);
    obstacleSize = {B.column, B.row};
    drawArea1Zero = {0, 0};
    drawArea1Total = {L.column, L.row};
    drawArea1Center = Middle(drawArea1Zero, drawArea1Total);
    drawArea1Size = {L.column, L.row};
    // Here both empty rows are skipped: 5 + 10 + 2 = 17, and the end, 22, equals the total row
    // count.
    drawArea2Zero = {0, L.row + B.row + 2};
    drawArea2Total = {L.column, 2 * L.row + B.row + 2};
    drawArea2Center = Middle(drawArea2Zero, drawArea2Total);
    drawArea2Size = {L.column, L.row};
}

bool BuilderTools::ExistGrid() {
    if (grid.alive()) return true;
    qf::Log::Error("网格系统不存在");
    return false;
}

void BuilderTools::Clear() {
    grid.reset();
    drawAreaInfo.reset();
    obstacleInfo.reset();
    zero = total = center = size = {};
    obstacleZero = obstacleTotal = obstacleCenter = obstacleSize = {};
    drawArea1Zero = drawArea1Total = drawArea1Center = drawArea1Size = {};
    drawArea2Zero = drawArea2Total = drawArea2Center = drawArea2Size = {};
}
