#pragma once
// CPradolDeliveryLocation: one line of a floor's delivery table: where the full cage carts and
// oricons of a floor, area and level go (the sorter's supply conveyor, or the temporary storage
// while the batch may not go to the sorter yet) and where its workers take empty oricons. The
// elements are found by name when the table is read; an unknown name leaves a null.
class CGLElement;

struct CPradolDeliveryLocation {
    CGLElement* m_pConveyor = nullptr;
    CGLElement* m_pKarioki = nullptr;
    CGLElement* m_pOriconSupply = nullptr;
    int m_nFloor = 1;
    int m_nArea = 1;
    int m_nLevel = 1;
};
