#pragma once
// CGLCompactSorter: a piece of a compact (tray) sorter loop. This is its least form: a straight
// piece from its position (its start) along its y rotation for its length, that joins another
// piece with a new one in between; the sorter's loads, drawing, record and dialogs come with the
// sorter itself.
#include "core/GLElement.h"

class CGLCompactSorter : public CGLElement {
    KX_DECLARE_SERIAL(CGLCompactSorter)
public:
    CGLCompactSorter();
    void Serialize(CArchive& ar) override;
    // A track-like device: its exits take part in the automatic connection.
    bool GetExitInfo(int* a, int* b) override;
    void GetEntryPosition(int j, float* x, float* y, float* z) override;
    void GetExitPosition(float* x, float* y, float* z) override;
    BOOL GetPositionFor(int kind, float* x, float* y, float* z) override;
    CGLElement* CreateInstance() override { return new CGLCompactSorter; }

    // Joins this piece's end to the other piece's start with a new piece named "COMPACT_SORTER_"
    // and a number, linked this -> new -> other, added to the document with this piece's speed,
    // width, height and colour. The new piece, or null when there is no other piece or no document.
    CGLCompactSorter* JoinWith(CGLCompactSorter* other);
};
