#pragma once
// The debug flag. The back-quote key flips it and shows or hides the debug view ("DebugView" of category
// "Global"); the GM panel flips the flag alone, so the flag and the view can drift apart. Not persisted.
#include <optional>
#include <string>
#include <string_view>

#include "core/framework/initialize.h"
#include "core/framework/singleton_base.h"
#include "engine/object/ref.h"

namespace qf {
class UIView;
}

class DebugManager : public SingletonBase<DebugManager>, public IInitialize {
public:
    static constexpr std::string_view kTypeName = "DebugManager";
    static constexpr std::string_view kViewCategory = "Global";
    static constexpr std::string_view kViewName = "DebugView";

    // Logs that debug mode is on, in a debug build only.
    void Initialize() override;
    // Flips the flag and returns the new value.
    bool OnOffDebug();

    bool debug = false;

protected:
    void OnUpdate() override;

private:
    // The first ("Global", "DebugView") view, looked up on the first key press; none is a fault
    // (KeyNotFoundError).
    qf::UIView& DebugView();
    qf::Ref<qf::UIView> _debugView;
};
