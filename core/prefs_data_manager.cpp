/*
 * Start-up does nothing here; the preference fields carry their own defaults.
 */
#include "core/prefs_data_manager.h"

void PrefsDataManager::Initialize() {}
