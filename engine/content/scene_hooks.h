#pragma once
// What the frame loop calls in the scene manager (engine sources only).
namespace qf::detail {

// Phase 11: carries out a load that is due.
void ScenesFrameEnd();
// Cancels a pending load and forgets the active scene.
void ScenesReset();

}  // namespace qf::detail
