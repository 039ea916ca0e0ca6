#pragma once
// What the world and the frame loop call in the routine scheduler (engine sources only).
namespace qf {
class Component;
}

namespace qf::detail {

// Phase 5: routine resumes, then due delayed calls.
void RoutinesResumePhase();
// Phase 10: end-of-frame resumes.
void RoutinesEndOfFramePhase();
// Stops the host's routines (its object was deactivated).
void RoutinesStopHost(Component& host);
// Drops the host's routines and delayed calls (it is being destroyed).
void RoutinesHostDestroyed(Component& host);
// Drops every routine and delayed call.
void RoutinesClear();

}  // namespace qf::detail
