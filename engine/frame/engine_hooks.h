#pragma once
// The frame loop's state as other engine sources drive it: reset, quit, focus, phase (engine sources only).
#include "engine/frame/engine.h"

namespace qf::detail {

void EngineReset();
void EngineQuit(bool fromSystem);
void EngineSetFocus(bool focused);
bool EngineFocused();
FramePhase CurrentPhase();

}  // namespace qf::detail
