#pragma once
// CPradolPickModeEntry: one line of a floor's pick-mode table: the pick mode of the workers of a
// floor, area and level (2 oricon picking, anything else cage picking).
struct CPradolPickModeEntry {
    int m_nMode = 1;
    int m_nFloor = 1;
    int m_nArea = 1;
    int m_nLevel = 1;
};
