#pragma once
// The flat parameter list the car tracks share (the straight track and the decision-point track).
#include "core/GLElement.h"
#include "core/ParameterList.h"

// The element's list without the second and third colours and the form, then the track's rows:
// "Arrow" switches the body and "TrackVisible" the arrow, as stored lists always had it, then
// "ObeyTrackSpeed" and, while the track speed is obeyed, "TrackSpeed".
template <class Track>
void BuildCarTrackParameterList(Track* track, CPtrList* list) {
    track->CGLElement::BuildParameterList(list);
    RemoveColor2Parameters(list);
    RemoveColor3Parameters(list);
    RemoveFormParameter(list);
    AddBoolParameter(list, "Arrow", &CGLElement::GetDisplayFlag2, &CGLElement::SetDisplayFlag2);
    AddBoolParameter(list, "TrackVisible", &CGLElement::GetDisplayFlag3, &CGLElement::SetDisplayFlag3);
    AddBoolParameter(list, "ObeyTrackSpeed", &Track::GetObeyTrackSpeed, &Track::SetObeyTrackSpeed);
    if (track->GetObeyTrackSpeed())
        AddFloatParameter(list, "TrackSpeed", &Track::GetTrackSpeed, &Track::SetTrackSpeed);
}
