#pragma once
// Registers the battlefield's component classes (templates and scenes name them) and its engine resets; idempotent.
void RegisterBattlefieldComponents();
