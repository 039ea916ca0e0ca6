#pragma once
// Floating texts: a text from a pool rises by a height over a duration, shrinks away and goes back to its pool.
#include <memory>
#include <string>
#include <string_view>

#include "engine/content/template.h"
#include "engine/object/component.h"

class TextSpawner : public qf::Component {
public:
    static constexpr std::string_view kTypeName = "TextSpawner";
    static constexpr std::string_view kDefaultPool = "Combat";
    static constexpr float kShrinkSeconds = 0.15f;

    std::shared_ptr<const qf::Template> textTemplate;
    // The object pool's name; "Combat" when none is set.
    std::string pool;

    // A text of the template from the pool showing `text`, floated up by `y` over `duration`; null without a template.
    qf::Object* SpawnText(const std::string& text, float y, float duration);
    // Places the text at the spawner with its template scale (a pooled text comes back at scale 0), moves it up by
    // `y`, shrinks it to 0 in 0.15 s (in-back), then returns it to the pool.
    void Show(qf::Object& target, float y, float duration);

    template <class V>
    void Describe(V& v) {
        v("textTemplate", textTemplate);
        v("pool", pool);
    }
    void OnCreate() override;
};
