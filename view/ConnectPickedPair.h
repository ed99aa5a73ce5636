#pragma once
// Connections made in a 3D view: the connection of one source with one target in the view's armed
// connection mode, the test of which elements can take part in that mode, the alignment of a
// target onto its source after a click connection, and the automatic connection of a device
// dropped so that one of its connection points comes near another device's.
class CGLElement;
class CKorvexView;

// Display options of the document that govern automatic connections: connect a dragged device
// within the automatic-connection distance (4), align the target after a click connection (8).
constexpr int kOptionConnectOnDrop = 0x4;
constexpr int kOptionAlignOnConnect = 0x8;

// Whether the element may take part in the view's current connection mode.
bool IsConnectionCandidate(CKorvexView* view, CGLElement* element);
// Connects (or disconnects) source and target in the view's mode, inside the caller's undo group;
// entryIndex is the target's entry, matchNames applies the job-text filter. 1 when anything was
// linked, created or removed.
int ConnectPickedPair(CKorvexView* view, CGLElement* source, CGLElement* target, int entryIndex, int matchNames);
// Moves the target in x and z so that its entry entryIndex meets the source's exit (the branch
// exit branch2 + 1 when branch is set); heights stay. TRUE when it moved.
int AlignTargetToSource(CKorvexView* view, CGLElement* source, CGLElement* target, int branch, int branch2,
                        int entryIndex);
// After a drag: the one selected device connects to the first device of its kind one of whose
// connection points lies within the automatic-connection distance of one of its own, turned into
// line with it and moved so that the points meet. Acts only when the drag moved the selection.
// TRUE when it connected.
int AutoConnectDragged(CKorvexView* view);
