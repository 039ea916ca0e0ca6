#pragma once
// The UI's routine runner: a component on a root object that survives scene loads, for routines that must outlive
// the screen that started them.
//
//   qf::UIRoutineHost::Get().StartRoutine(FlyIn(...));
#include "engine/object/component.h"

namespace qf {

class UIRoutineHost : public Component {
public:
    static constexpr std::string_view kTypeName = "UIRoutineHost";
    static constexpr bool kCopyable = false;
    // The host, made on first use (and again after a reset).
    static UIRoutineHost& Get();
};

}  // namespace qf
