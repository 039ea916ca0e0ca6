/*
 * Lends out trail lines and takes them back after a fade. An inactive object marks a free line, so
 * deactivating it at the end of the fade is what returns it to the pool. The pool grows by one
 * whenever no line is free.
 */
#include "battlefield/input/lines_effect.h"

#include "engine/object/object.h"
#include "engine/tween/tween.h"

qf::LineDrawer* LinesEffect::CreateLine() {
    qf::LineDrawer* line = nullptr;
    for (auto& l : linePool)
        if (qf::LineDrawer* d = l.tryGet(); d && !d->object().activeOwn()) {
            line = d;
            break;
        }
    if (!line) {
        qf::LineDrawer* pre = LinePre.tryGet();
        if (!pre) return nullptr;
        line = &qf::Instantiate(*pre, &object());
        linePool.emplace_back(line);
    }
    line->SetPositionCount(0);
    line->object().SetActive(true);
    // A reused line ended its last fade with both end colours at alpha 0, so the gradient must be
    // restored for it to show.
    line->gradient = defaultColors;
    line->startWidth = defaultStartWidth;
    line->endWidth = defaultEndWidth;
    return line;
}

void LinesEffect::OverLine(qf::LineDrawer& line) {
    // The tweens outlive this call, so they hold a Ref and look the line up each time; a destroyed
    // line is then skipped.
    qf::Ref<qf::LineDrawer> ref(line);
    auto color = [ref](bool start) {
        return [ref, start] {
            qf::LineDrawer* l = ref.tryGet();
            return l ? (start ? l->startColor() : l->endColor()) : qf::Color::clear();
        };
    };
    auto setter = [ref](bool start) {
        return [ref, start](qf::Color c) {
            if (qf::LineDrawer* l = ref.tryGet()) start ? l->SetStartColor(c) : l->SetEndColor(c);
        };
    };
    qf::Tweens::Alpha(ref, color(false), setter(false), 0, kFadeSeconds);
    // Both fades last equally long, so one completion handler is enough to free the line.
    qf::Tweens::Alpha(ref, color(true), setter(true), 0, kFadeSeconds).OnDone([ref] {
        if (qf::LineDrawer* l = ref.tryGet()) l->object().SetActive(false);
    });
}
