/*
 * Creates the GM object on demand through its singleton slot.
 */
#include "core/framework/gm.h"

#include "core/framework/singleton_registry.h"

GM& GM::Instance() {
    return SingletonSlot<GM>::Get([] { return new GM(); });
}
