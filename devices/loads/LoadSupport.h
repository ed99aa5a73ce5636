#pragma once
// What the simple loads (box, carton) share: borrowing another element's drawing, the record of
// their own set-aside drawing pair, the draw prologue and the capture of their world position.
#include "core/ElementDrawHelpers.h"
#include "core/ElementRoutines.h"
#include "core/LocalMatrixCalculator.h"
#include "fw/String.h"
#include "fw/StringMap.h"

class CArchive;
class CDXFDataEntry;
class CDXFFileEntry;
class CGLElement;
class CKorvexDoc;
class DrawingView;

// The element's current drawing pair and the load's own pair set aside while a borrowed one is in
// place (both pairs by reference into the load).
struct LoadModelPair {
    CDXFFileEntry*& file;
    CDXFDataEntry*& data;
    CDXFFileEntry*& savedFile;
    CDXFDataEntry*& savedData;

    bool IsBorrowed() const { return savedData != nullptr || savedFile != nullptr; }
    // Puts the given pair in place, setting the current one aside, when nothing is borrowed yet and
    // the given data record holds a drawing; otherwise nothing happens.
    void Borrow(CDXFFileEntry* newFile, CDXFDataEntry* newData);
    // Puts the set-aside pair back when a drawing is borrowed.
    void Restore();
    // While a drawing is borrowed: the set-aside pair, answering TRUE; FALSE otherwise.
    BOOL GetSetAside(CDXFFileEntry** ownFile, CDXFDataEntry** ownData) const;
    // Writes the set-aside pair as two objects (null allowed), or reads them.
    void SerializeSaved(CArchive& ar);
    // The older form: an int flag, and when it is not 0 a new empty file record and data record
    // that read their fields in place become the set-aside pair.
    void ReadLegacySaved(CArchive& ar);
    // The load's record failed after its set-aside pair was read: the load's own pair is put back,
    // and a lent record the load read itself (not one it holds as another element's, given as
    // foreign) is let go to the read's settling, as the lender that would have taken it over is
    // never read.
    void LetGoOnFailedRead(const CDXFFileEntry* foreignFile, const CDXFDataEntry* foreignData);
};

// On destruction: a load of a document that is not closing tells its carrier to forget it;
// otherwise the carrier is simply dropped.
void ReleaseLoadFromCarrier(CGLElement* load);
// A load's world point: its carrier's placement (position, exit point or centre: kind 1, 2, 3) when
// it has one, else the cached world position.
void GetCarriedLoadPoint(CGLElement* load, int kind, const float cached[3], float* x, float* y, float* z);
// The same with the cached world position as its three coordinates.
inline void GetCarriedLoadPoint(CGLElement* load, int kind, float cachedX, float cachedY, float cachedZ, float* x,
                                float* y, float* z) {
    const float cached[3] = {cachedX, cachedY, cachedZ};
    GetCarriedLoadPoint(load, kind, cached, x, y, z);
}

// Trace codes of a load kept as the keys of a map: one code, or every key of a pointer map, added
// when absent.
void AddTraceCode(CMapStringToString& codes, const CString& code);
void AddTraceCodes(CMapStringToString& codes, CMapStringToPtr* map);
// The other way: every trace code the map lacks is added to it (with a null value).
void AddMissingTraceCodes(const CMapStringToString& codes, CMapStringToPtr* map);

// The camera matrices of the view the element is drawn in (identity while no view is given).
CCameraMatrices GetViewCameraMatrices(DrawingView* view);

// Captures the current modelview into the calculator and answers the world position of the local
// origin.
void CaptureLoadWorldPosition(CLocalMatrixCalculator& matrix, DrawingView* view, float& x, float& y, float& z);


// Whether a drawn element takes up its points again: it is selected, or marked modified since it
// was last drawn (the mark is cleared).
bool TakeModifiedMark(CGLElement* element);

// Under the element's picking name, a box on the floor of its length, height and width in colour 1
// with the selection tint.
void DrawColor1FloorBox(CGLElement* element, int solid);

// The figure of the box and part sources: four slabs of length by 0.2 height by width, each 0.4
// height above the last, in the current colour; the matrix is kept.
void DrawSlabStack(CGLElement* source, float length, float height, float width, int solid);

// The world points of a pallet source, from its placement: its position, the local point
// (0.5 L, 0, 0.5 W), and its exit, (1.5 L, H, 0.5 W), L, W and H being its length, width, height.
void ComputePalletSourcePoints(CGLElement* source, float position[3], float exit[3]);

// ---- Confirming a source's sheet (pallet source, part source) -----------------------------------
// A text of the sheet's string table; a missing one is reported in a message box and is empty.
CString LoadSheetText(UINT id, const char* name);
// With random intervals on, a maximum below the minimum becomes the minimum too (message 11648).
void ConfirmRandomIntervalRange(int randomOn, float& minInterval, float maxInterval);
// A start time after the end time, both switched on, is reported (message 11649); both stay.
void ReportReversedTimeWindow(int startOn, int endOn, float start, float end);

// Splits a wanted number against the available one: left = available - wanted and needed 0 when
// the available number suffices, else left 0 and needed = wanted - available.
void SplitQuantity(int wanted, int available, int& left, int& needed);

// A load taken out of its carrier's list leaves the carrier and the document (deleted at once when
// there is no document).
void DiscardLoad(CGLElement* load, CKorvexDoc* document);
