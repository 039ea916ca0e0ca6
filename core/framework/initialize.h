#pragma once
// The start-up hook of the start-up singletons: called once, in the start-up's fixed order.

class IInitialize {
public:
    virtual ~IInitialize() = default;
    virtual void Initialize() = 0;
};
