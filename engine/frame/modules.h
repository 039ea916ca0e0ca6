#pragma once
// The engine's facilities and their lifecycle. A facility that keeps state (physics, pools, the UI model...) registers
// once, from wherever it first sets itself up:
//
//   qf::RegisterEngineModule("physics", [] { PhysicsState() = {}; }, [] { ReleaseBodies(); });
//
// `ResetWorld()` runs every reset, in registration order; quitting runs every teardown, in reverse registration
// order. Each call is isolated (an exception is logged and the next one runs). The registry itself survives
// `ResetWorld()`. The kernel's own facilities (scenes, the frame loop, input, views, app state, resources) are the
// first entries, so a facility registered later is reset after them and torn down before them.
#include <functional>
#include <string>

namespace qf {

// Registers (or, under a name already registered, replaces in place) a facility's reset and teardown.
// Either may be empty. Safe to call from inside a reset or teardown: the change applies to the next walk.
void RegisterEngineModule(std::string name, std::function<void()> reset, std::function<void()> teardown = {});

namespace detail {

// Runs every registered reset, registration order, each isolated.
void ResetEngineModules();
// Runs every registered teardown, reverse registration order, each isolated.
void TeardownEngineModules();

}  // namespace detail
}  // namespace qf
