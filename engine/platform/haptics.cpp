/*
 * Keeps one process-wide flag; calls do not nest, so one Release undoes any number of Initialize
 * calls.
 */
#include "engine/platform/haptics.h"

namespace qf {

namespace {
bool& Initialized() {
    static bool initialized = false;
    return initialized;
}
}  // namespace

void Haptics::Initialize() {
    Initialized() = true;
}
void Haptics::Release() {
    Initialized() = false;
}
bool Haptics::isInitialized() {
    return Initialized();
}

}  // namespace qf
