#pragma once
// One reset hook returns every static of the ad kit to program start (ResetWorld in tests). The kit's entry points
// register it on first use; registering again is harmless.
void EnsureKitReset();
// What the hook runs; callable directly.
void ResetAdKit();
