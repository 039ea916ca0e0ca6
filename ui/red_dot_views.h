#pragma once
// The two badge views of the game: fixed ids for tab and entry buttons, string ids for units.
#include <string>
#include <string_view>

#include "ui/quillfray_red_dot_manager.h"
#include "ui/red_dot_manager.h"
#include "ui/static_red_dots.h"

class StaticRedDotView : public RedDotView<StaticRedDots> {
public:
    static constexpr std::string_view kTypeName = "StaticRedDotView";
    // The game's static manager; null before the start-up made it.
    RedDotManager<StaticRedDots>* GetManager() override {
        QuillfrayRedDotManager* root = QuillfrayRedDotManager::instance.tryGet();
        return root ? root->StaticManager() : nullptr;
    }
    template <class V>
    void Describe(V& v) {
        v("id", id);
        v("redDotView", redDotView);
    }
};

class DynamicRedDotView : public RedDotView<std::string> {
public:
    static constexpr std::string_view kTypeName = "DynamicRedDotView";
    RedDotManager<std::string>* GetManager() override {
        QuillfrayRedDotManager* root = QuillfrayRedDotManager::instance.tryGet();
        return root ? root->DynamicManager() : nullptr;
    }
    // Moves the view to another dot id, also while it is disabled.
    void SetId(const std::string& newId) {
        if (newId == id) return;
        RedDotManager<std::string>* m = GetManager();
        if (m) m->UnRegisterView(id, *this);
        id = newId;
        if (m) m->RegisterView(id, *this);
    }
    template <class V>
    void Describe(V& v) {
        v("id", id);
        v("redDotView", redDotView);
    }
};
