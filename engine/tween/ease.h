#pragma once
// Easing curves by name. Every curve maps 0 to exactly 0 and 1 to exactly 1; Back and Elastic overshoot in
// between. Settings may name an ease ("OutBack") wherever a field holds a qf::Ease.
#include "engine/base/enum_info.h"

namespace qf {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

// The eased value of t; t outside [0, 1] is clamped first.
float EaseValue(Ease ease, float t);

}  // namespace qf

QF_ENUM_NAMES(qf::Ease, "Ease",
              {qf::Ease::Linear, "Linear"},
              {qf::Ease::InSine, "InSine"}, {qf::Ease::OutSine, "OutSine"}, {qf::Ease::InOutSine, "InOutSine"},
              {qf::Ease::InQuad, "InQuad"}, {qf::Ease::OutQuad, "OutQuad"}, {qf::Ease::InOutQuad, "InOutQuad"},
              {qf::Ease::InCubic, "InCubic"}, {qf::Ease::OutCubic, "OutCubic"},
              {qf::Ease::InOutCubic, "InOutCubic"},
              {qf::Ease::InQuart, "InQuart"}, {qf::Ease::OutQuart, "OutQuart"},
              {qf::Ease::InOutQuart, "InOutQuart"},
              {qf::Ease::InQuint, "InQuint"}, {qf::Ease::OutQuint, "OutQuint"},
              {qf::Ease::InOutQuint, "InOutQuint"},
              {qf::Ease::InExpo, "InExpo"}, {qf::Ease::OutExpo, "OutExpo"}, {qf::Ease::InOutExpo, "InOutExpo"},
              {qf::Ease::InCirc, "InCirc"}, {qf::Ease::OutCirc, "OutCirc"}, {qf::Ease::InOutCirc, "InOutCirc"},
              {qf::Ease::InBack, "InBack"}, {qf::Ease::OutBack, "OutBack"}, {qf::Ease::InOutBack, "InOutBack"},
              {qf::Ease::InElastic, "InElastic"}, {qf::Ease::OutElastic, "OutElastic"},
              {qf::Ease::InOutElastic, "InOutElastic"},
              {qf::Ease::InBounce, "InBounce"}, {qf::Ease::OutBounce, "OutBounce"},
              {qf::Ease::InOutBounce, "InOutBounce"});
