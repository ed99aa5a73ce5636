/*
 * Supports loads and their sources with drawing, placement, removal, trace codes and sheet checks.
 * The stateful part is the model pair: while a drawing is borrowed, the current pointers refer to
 * the lender's records and the saved pointers hold the load's own, and the borrowing, restoring
 * and archive routines all keep to that split. The remaining functions work on what they are
 * passed, mostly asking the carrier, the document or the view for the answer. Several have a
 * second path for a missing parent, document, view or map.
 */
#include "devices/loads/LoadSupport.h"

#include <GL/gl.h>

#include <memory>

#include "core/doc/KorvexDoc.h"
#include "core/ElementLoadTracker.h"
#include "core/GLElement.h"
#include "core/Vect3f.h"
#include "fw/Archive.h"
#include "gfx/DXFDataEntry.h"
#include "gfx/DXFFileEntry.h"
#include "core/ElementDrawHelpers.h"
#include "gfx/DrawingView.h"
#include "fw/ui/StringTable.h"
#include "fw/ui/UiHost.h"
#include "text/DialogSupport.h"

void LoadModelPair::Borrow(CDXFFileEntry* newFile, CDXFDataEntry* newData) {
    // A second borrowing is refused because it would set aside the lender's records as if they
    // were the load's own and lose the real ones.
    if (IsBorrowed() || !newData || !newData->HasDrawing()) return;
    // A load without records of its own gets empty ones to set aside: the set-aside pair is what
    // tells a borrowed drawing from the load's own.
    if (!file) file = new CDXFFileEntry;
    if (!data) data = new CDXFDataEntry;
    savedFile = file;
    savedData = data;
    file = newFile;
    data = newData;
}

// The lent records are only dropped, not deleted, as they belong to the lender. Clearing the saved
// pair is what ends the borrowed state.
void LoadModelPair::Restore() {
    if (!IsBorrowed()) return;
    file = savedFile;
    data = savedData;
    savedFile = nullptr;
    savedData = nullptr;
}

BOOL LoadModelPair::GetSetAside(CDXFFileEntry** ownFile, CDXFDataEntry** ownData) const {
    // On FALSE both output pointers are left untouched, so the caller must test the result before
    // using them.
    if (!IsBorrowed()) return FALSE;
    *ownFile = savedFile;
    *ownData = savedData;
    return TRUE;
}

void LoadModelPair::SerializeSaved(CArchive& ar) {
    if (ar.IsStoring()) {
        // The file record goes before the data record, and the reading part below depends on that
        // order.
        ar.WriteObject(savedFile);
        ar.WriteObject(savedData);
        return;
    }
    // The set-aside pair is the load's own: a record another owner took already is damage.
    auto claim = [&ar](CObject* record) {
        // A null record passes, since an empty slot has nothing to claim.
        if (record && !ar.ClaimObject(record))
            CArchive::Throw(CArchiveException::badIndex, "drawing record owned twice");
    };
    // This claim stands outside the try block: a file record that another owner holds must not be
    // deleted here.
    CDXFFileEntry* newFile = ar.ReadObjectOf<CDXFFileEntry>();
    claim(newFile);
    CDXFDataEntry* newData = nullptr;
    // Until both records are read, the new file record is held by a local pointer alone, so a
    // failure with the second one has to delete it before passing the exception on.
    try {
        newData = ar.ReadObjectOf<CDXFDataEntry>();
        claim(newData);
    } catch (...) {
        delete newFile;
        throw;
    }
    // The old pair is replaced only after both reads have succeeded; a failed read leaves it as it
    // was.
    delete savedFile;
    delete savedData;
    savedFile = newFile;
    savedData = newData;
    // A load with a pair of its own set aside shows a borrowed drawing: the records it holds now
    // belong to the element that lent them, even when the load's record came first.
    if (IsBorrowed()) {
        ar.ReleaseClaimOf(file, &file);
        ar.ReleaseClaimOf(data, &data);
    }
}

void LoadModelPair::LetGoOnFailedRead(const CDXFFileEntry* foreignFile, const CDXFDataEntry* foreignData) {
    if (!IsBorrowed()) return;
    // The lent pointers have to be picked up before Restore overwrites them. A record equal to the
    // foreign one passed in is left out and noted as null.
    CDXFFileEntry* lentFile = file != foreignFile ? file : nullptr;
    CDXFDataEntry* lentData = data != foreignData ? data : nullptr;
    Restore();
    CElementLoadTracker::NoteLetGoRecord(lentFile);
    CElementLoadTracker::NoteLetGoRecord(lentData);
}

void LoadModelPair::ReadLegacySaved(CArchive& ar) {
    int32_t present = 0;
    ar >> present;
    if (!present) return;
    // Serialize may throw, so the records stay in smart pointers until both are complete. The old
    // saved pair is deleted only after that.
    auto newFile = std::make_unique<CDXFFileEntry>();
    auto newData = std::make_unique<CDXFDataEntry>();
    newFile->m_nVersion = 2;
    newFile->Serialize(ar);
    newData->Serialize(ar);
    delete savedFile;
    delete savedData;
    savedFile = newFile.release();
    savedData = newData.release();
}

void ReleaseLoadFromCarrier(CGLElement* load) {
    CKorvexDoc* document = load->GetDocument();
    CGLElement* parent = load->GetParent();
    // With an open document the parent itself gives up the load. While the document closes, or
    // without one, only the load's own pointer is cleared and the parent is not called. An open
    // document and no parent means there is nothing to do.
    if (document && !document->IsClosing()) {
        if (parent) parent->RemoveReference(load);
    } else {
        load->SetParent(nullptr);
    }
}

void GetCarriedLoadPoint(CGLElement* load, int kind, const float cached[3], float* x, float* y, float* z) {
    // Without a carrier the cached point is the answer. With one, kinds 1 and 2 choose their own
    // query and every other kind takes the third.
    CGLElement* parent = load->GetParent();
    if (!parent) {
        *x = cached[0], *y = cached[1], *z = cached[2];
    } else if (kind == 1) {
        parent->GetLoadPositionFor(load, x, y, z);
    } else if (kind == 2) {
        parent->GetLoadPositionFor2(load, x, y, z);
    } else {
        parent->GetLoadPositionFor3(load, x, y, z);
    }
}

CCameraMatrices GetViewCameraMatrices(DrawingView* view) {
    if (view) return view->GetCameraMatrices();
    CCameraMatrices camera;
    // Without a view the diagonals are set to one: indices 0, 5, 10, 15 of the 4x4 matrix and 0,
    // 4, 8 of the 3x3 one.
    for (int i = 0; i < 4; ++i) camera.m_dModelview[5 * i] = 1.0;
    for (int i = 0; i < 3; ++i) camera.m_dInverseRotation[4 * i] = 1.0;
    return camera;
}

void CaptureLoadWorldPosition(CLocalMatrixCalculator& matrix, DrawingView* view, float& x, float& y, float& z) {
    // The matrix must be captured first, as the conversion below uses it to turn the local origin
    // into the load's world position.
    matrix.Capture(GetViewCameraMatrices(view));
    matrix.LocalToWorldF(0.0, 0.0, 0.0, x, y, z);
}

bool TakeModifiedMark(CGLElement* element) {
    // Being selected counts as modified, so a selected element answers true on each call, although
    // the mark is cleared every time.
    if (!element->IsSelected() && !element->IsModified()) return false;
    element->SetModified(0);
    return true;
}

void DrawColor1FloorBox(CGLElement* element, int solid) {
    // The element number becomes the OpenGL selection name, so that a pick on this box leads back
    // to the element. The selection colour is applied after the element's own so that it can
    // replace it.
    glLoadName(GLuint(element->GetElementNumber()));
    element->SetGLColor(element->GetColor1Red(), element->GetColor1Green(), element->GetColor1Blue());
    element->ApplySelectionColor();
    element->DrawFloorBox(element->GetLength(), element->GetHeight(), element->GetWidth(), solid);
}

void DrawSlabStack(CGLElement* source, float length, float height, float width, int solid) {
    glPushMatrix();
    for (int i = 0; i < 4; ++i) {
        // The shifts add up. With height 0.5 the slabs are 0.1 thick and start at offsets 0, 0.2,
        // 0.4 and 0.6; the matrix pop undoes all of them.
        if (i) glTranslatef(0.0f, 0.4f * height, 0.0f);
        source->DrawBox(length, 0.2f * height, width, solid);
    }
    glPopMatrix();
}

void ComputePalletSourcePoints(CGLElement* source, float position[3], float exit[3]) {
    const float length = source->GetLength(), width = source->GetWidth(), height = source->GetHeight();
    // The position is the middle of the floor area, and the exit lies half a length beyond the far
    // end at full height. For length 2, width 1 and height 0.5 the local points are (1, 0, 0.5)
    // and (3, 0.5, 0.5). PointToWorld converts them in place.
    CVect3f p(0.5f * length, 0.0f, 0.5f * width);
    source->PointToWorld(p);
    position[0] = float(p.x), position[1] = float(p.y), position[2] = float(p.z);
    CVect3f e(1.5f * length, height, 0.5f * width);
    source->PointToWorld(e);
    exit[0] = float(e.x), exit[1] = float(e.y), exit[2] = float(e.z);
}

void AddTraceCode(CMapStringToString& codes, const CString& code) {
    CString existing;
    // A code already present keeps its text; a new one starts with an empty one.
    if (!codes.Lookup(code, existing)) codes.SetAt(code, CString());
}

void AddTraceCodes(CMapStringToString& codes, CMapStringToPtr* map) {
    if (!map) return;
    CString key;
    void* value = nullptr;
    for (POSITION pos = map->GetStartPosition(); pos;) {
        map->GetNextAssoc(pos, key, value);
        // Only the keys are taken over; the pointers stored with them are ignored.
        AddTraceCode(codes, key);
    }
}

void AddMissingTraceCodes(const CMapStringToString& codes, CMapStringToPtr* map) {
    if (!map) return;
    CString key, value;
    void* existing = nullptr;
    for (POSITION pos = codes.GetStartPosition(); pos;) {
        codes.GetNextAssoc(pos, key, value);
        // New codes get a null pointer, and existing entries keep theirs, so readers of the map
        // must expect null values.
        if (!map->Lookup(key, existing)) map->SetAt(key, nullptr);
    }
}

// ---- Confirming a source's sheet -----------------------------------------------------------------

CString LoadSheetText(UINT id, const char* name) {
    CString text;
    LoadStringOrError(text, id, name);
    return text;
}

void ConfirmRandomIntervalRange(int randomOn, float& minInterval, float maxInterval) {
    // Equal bounds pass. With minimum 10 and maximum 5, the minimum becomes 5 before the message
    // appears; the maximum is never changed.
    if (!randomOn || !(maxInterval < minInterval)) return;
    minInterval = maxInterval;
    UiMessageBox(LoadUiString(11648, "IDS_RANDOM_MAX_TIME_MORETHAN_RANDOM_MIN_TIME"));
}

void ReportReversedTimeWindow(int startOn, int endOn, float start, float end) {
    // This only reports: the times stay as entered. Both switches must be on, and equal times
    // raise no message.
    if (startOn && endOn && start > end) UiMessageBox(LoadUiString(11649, "IDS_GEN_START_TIME_MORETHAN_GEN_END_TIME"));
}

void SplitQuantity(int wanted, int available, int& left, int& needed) {
    // Wanting 10 with 4 available gives left 0 and needed 6; wanting 4 with 10 available gives
    // left 6 and needed 0. An exact match gives 0 for both.
    if (available >= wanted) {
        left = available - wanted;
        needed = 0;
    } else {
        left = 0;
        needed = wanted - available;
    }
}

void DiscardLoad(CGLElement* load, CKorvexDoc* document) {
    // The parent is cleared first so that the load no longer points to a carrier when it goes.
    // Without a document the load is deleted right here, so the caller must not use the pointer
    // afterwards.
    load->SetParent(nullptr);
    if (document) document->RemoveElement(load, 0);
    else delete load;
}
