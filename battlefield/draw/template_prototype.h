#pragma once
// A template's stand-in: one inactive instance per template and scene that the code reads the template's components
// from (its ink price, its unit kind) without a live unit. It sits under an inactive root object of the current scene,
// so no callback of its components runs, and it goes with the scene.
#include <memory>

#include "engine/content/template.h"
#include "engine/object/object.h"

class TemplatePrototype {
public:
    // The stand-in of `t`, made on first ask in the current scene. The template is held while its stand-in lives.
    static qf::Object& Of(const std::shared_ptr<const qf::Template>& t);
    // The first component that is a T on the stand-in's root; null when it has none or `t` is null.
    template <class T>
    static T* Get(const std::shared_ptr<const qf::Template>& t) {
        return t ? Of(t).Get<T>() : nullptr;
    }
};
