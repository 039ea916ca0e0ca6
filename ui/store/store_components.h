#pragma once
// Registers the store page, the box screens and the offline-income screens: their components, the methods their
// templates bind, and the box manager's screens.
void RegisterStoreScreens();
