#pragma once
// Registers every screen component and every method a UI template binds. Start-up calls it once; tests call it too.
void RegisterUIScreens();
