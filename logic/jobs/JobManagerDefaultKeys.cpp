/*
 * Ties each settings key of a manager's body to the getter and setter that serve it, by handing
 * all three to the profile helpers. The general sizes go through CGLElement's methods, the tool
 * sizes, forms and cart flag through CGLJobManager's.
 */
#include "logic/jobs/JobManagerDefaultKeys.h"

#include "core/ProfileDefaults.h"
#include "logic/jobs/GLJobManager.h"

void SyncManagerBodyKeys(const ProfileTarget& t, CGLJobManager* m, bool toolHeightFirst) {
    using M = CGLJobManager;
    using E = CGLElement;
    ProfileSyncFloat(t, "Length", m, &E::GetLength, &E::SetLength);
    ProfileSyncFloat(t, "Height", m, &E::GetHeight, &E::SetHeight);
    ProfileSyncFloat(t, "Width", m, &E::GetWidth, &E::SetWidth);
    ProfileSyncFloat(t, "HansouKiguLength", m, &M::GetToolLength, &M::SetToolLength);
    // Both branches handle the same two keys with the same methods; only their order differs, so a
    // change to one belongs in the other too.
    if (toolHeightFirst) {
        ProfileSyncFloat(t, "HansouKiguHeight", m, &M::GetToolHeight, &M::SetToolHeight);
        ProfileSyncFloat(t, "HansouKiguWidth", m, &M::GetToolWidth, &M::SetToolWidth);
    } else {
        ProfileSyncFloat(t, "HansouKiguWidth", m, &M::GetToolWidth, &M::SetToolWidth);
        ProfileSyncFloat(t, "HansouKiguHeight", m, &M::GetToolHeight, &M::SetToolHeight);
    }
    ProfileSyncColor1(t, m);
    ProfileSyncColor2(t, m);
    ProfileSyncColor3(t, m);
    ProfileSyncOneBased(t, "Form_1", m, &M::GetManForm, &M::SetManForm);
    ProfileSyncOneBased(t, "Form_2", m, &M::GetCartForm, &M::SetCartForm);
    // The last argument is the manager's present setting reduced to TRUE or FALSE.
    ProfileSyncBool(t, "WithCartMan", m, &M::GetWithCartMan, &M::SetWithCartMan, m->GetWithCartMan() ? TRUE : FALSE);
}
