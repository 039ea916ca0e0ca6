#include "core/framework/gm.h"

GM& GM::Instance() {
    static GM instance;
    return instance;
}
