#pragma once
// What the world and the frame loop call in the routine scheduler (engine sources only).
#include <unordered_map>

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

// Live routines and pending delayed calls per host, as the scheduler holds them (for the world's validation).
struct ScheduledCounts {
    int routines = 0;
    int calls = 0;
};
std::unordered_map<const Component*, ScheduledCounts> ScheduledPerHost();

}  // namespace qf::detail
