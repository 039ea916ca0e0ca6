#pragma once
// Products the store page makes at run time (featured cells, diamond exchange offers): one object per title for the
// run. The page is started again at each return to the main scene and a featured refresh builds new cells; reusing
// the object keeps the shop's tables, which are keyed by product object, from growing.
#include <string>

#include "economy/shop/product.h"

class StoreProducts {
public:
    // The run's product with that title, made on first use.
    static ProductRef Get(const std::string& title);
};
