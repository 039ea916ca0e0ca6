#pragma once
// SDL key codes to the engine's keys (window sources only).
#include <SDL_keycode.h>

#include "engine/frame/input.h"

namespace qf {

// Key::None for keys the engine has no name for.
Key KeyFromSdl(SDL_Keycode code);

}  // namespace qf
