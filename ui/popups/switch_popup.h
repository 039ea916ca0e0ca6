#pragma once
// A column of choice buttons built from an ordered list of labels and actions. A tap hides the popup the component
// sits on, then runs the choice's action.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/content/template.h"
#include "engine/object/component.h"

class SwitchPopup : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "SwitchPopup";
    // Entries in button order.
    using Switches = std::vector<std::pair<std::string, std::function<void()>>>;

    std::shared_ptr<const qf::Template> switchUnitPre;
    qf::Ref<qf::Object> context;

    // One button per entry, made under `context`; buttons of an earlier call stay.
    void SetSwitch(const Switches& switches);

    template <class V>
    void Describe(V& v) {
        v("switchUnitPre", switchUnitPre);
        v("context", context);
    }
};

// Marks the template of the fragment-source popup, which also carries a SwitchPopup.
class SourcePopup : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "SourcePopup";
    template <class V>
    void Describe(V&) {}
};
