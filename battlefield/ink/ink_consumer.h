#pragma once
// The ink price of one unit, on unit templates. A template without a consumer is free.
#include <cstdint>
#include <string_view>

#include "core/config/draw_item.h"
#include "engine/object/component.h"

class IInkConsumer {
public:
    virtual ~IInkConsumer() = default;
    // The price of one unit for that side.
    virtual float GetConsumeInk(int32_t group) = 0;
};

// Side 0 pays at the player's level of the soldier, side 1 at the persisted level's enemy level; any other side gets
// the last price computed.
class InkConsumer : public qf::Component, public IInkConsumer {
public:
    static constexpr std::string_view kTypeName = "InkConsumer";
    float consumeInk = 0;
    DrawItem drawItem = DrawItem::Infantry;
    template <class V>
    void Describe(V& v) {
        v("consumeInk", consumeInk);
    }
    float GetConsumeInk(int32_t group) override;
};
