#pragma once
// The UI model: one include for game code, and the registration the start-up calls.
#include "engine/ui/controls.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect.h"
#include "engine/ui/router.h"
#include "engine/ui/routine_host.h"
#include "engine/ui/scroll.h"
#include "engine/ui/sound.h"
#include "engine/ui/tester.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/ui_tweens.h"
#include "engine/ui/view.h"

namespace qf {

// Registers every UI component and asset kind for templates, the execution order (router and views first), the
// reset of the UI's registries and the layout phase. Idempotent.
void RegisterUIComponents();

}  // namespace qf
