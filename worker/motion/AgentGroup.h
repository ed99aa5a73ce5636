#pragma once
// The group frame of a walking or climbing agent: a group that leads its agent moves in the agent's
// place; the agent of a group that does not lead it keeps its coordinates in the group's frame.
#include "core/GLElement.h"
#include "core/GLGroup.h"

// The agent's group when the group leads it, else null.
inline CGLElement* LeadingGroup(CGLElement* agent) {
    if (!agent || !agent->IsGrouped()) return nullptr;
    auto* group = dynamic_cast<CGLGroup*>(agent->GetGroup());
    return group && group->IsMovingDevice(agent) ? group : nullptr;
}

// The agent's group when the agent's coordinates are in its frame (a group that does not lead it),
// else null.
inline CGLElement* FrameGroup(CGLElement* agent) {
    if (!agent || !agent->IsGrouped() || !agent->GetGroup()) return nullptr;
    return LeadingGroup(agent) ? nullptr : agent->GetGroup();
}
