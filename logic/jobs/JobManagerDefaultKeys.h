#pragma once
// The settings-file keys of a job manager's body that the picking manager and the supply-pallet
// manager keep alike.
class CGLJobManager;
struct ProfileTarget;

// "Length", "Height", "Width", "HansouKiguLength", "HansouKiguWidth" and "HansouKiguHeight" (the
// last two the other way round with toolHeightFirst), colours 1 to 3, "Form_1" and "Form_2" (the
// worker and cart forms, one-based) and "WithCartMan".
void SyncManagerBodyKeys(const ProfileTarget& t, CGLJobManager* m, bool toolHeightFirst);
