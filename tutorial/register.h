#pragma once
// Registers the guide engine's and the tutorial's components so scenes and templates can carry them. Start-up calls
// it once; tests call it too (idempotent).
void RegisterTutorialComponents();
