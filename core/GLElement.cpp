/*
 * Sets up and tears down the state common to all model elements, and answers their basic naming,
 * carrier, group and layer questions. Init gives the defaults, both from the constructor and when
 * a derived Init calls it again on a live object. The destructor frees what the element owns, then
 * takes it out of the undo history and its group. Changes of name or number are reported to the
 * document so that it can refile the element. Queries go upwards through the parent or group
 * pointers, while selection and child searches go down through the child lists.
 */
#include "core/GLElement.h"
#include "core/GL3DSGraphic.h"
#include "gfx/BmfGraphic.h"

#include "core/doc/KorvexDoc.h"
#include "core/undo/UndoCommand.h"
#include "core/ElementContextMenus.h"
#include "core/ChildRemovalIndex.h"
#include "core/ElementLoadTracker.h"
#include "core/ConnectionInfo.h"
#include "core/LayerSet.h"
#include "core/Message.h"
#include "gfx/DXFDataEntry.h"
#include "gfx/DXFFileEntry.h"

KX_IMPLEMENT_SERIAL(CGLElement, CObject, VERSIONABLE_SCHEMA | 1)

CGLElement::CGLElement() {
    m_pDxfDrawing = nullptr;
    m_pDxfData = nullptr;
    CGLElement::Init();
}

// May run more than once on the same object, so each pointer reset here needs a decision on
// ownership. The child, link and registration lists are not emptied.
int CGLElement::Init() {
    m_nVersion = 21;
    m_p3dsModel = nullptr;
    m_strBarcode = "UNKNOWN";
    m_bStopped = 0;
    m_bLocked = 0;
    m_nSpare5 = 0;
    m_bGrouped = 0;
    m_bVisible = m_bDisplayFlag2 = m_bDisplayFlag3 = m_bDisplayFlag4 = 1;
    m_fColor1B = 0.0f;
    m_strName = "UNKNOWN";
    m_strSubName = "UNKNOWN";
    m_fSpare7 = 10.0f;
    m_fEntrySpace = 10.0f;
    m_nTypeFlag = 0;
    m_fColor2R = m_fColor2G = m_fColor2B = 1.0f;
    m_fColor3R = m_fColor3G = m_fColor3B = 1.0f;
    m_fSpeed = 1.0f;
    m_fFloatMember = 0.0f;
    m_fSpare4 = 0.0f;
    m_fUserValue1 = m_fUserValue2 = m_fUserValue3 = 0.0f;
    m_fOffsetX = m_fOffsetY = m_fOffsetZ = 0.0f;
    m_nNumber = 1;
    m_nPrevNumber = 1;
    m_fColor1G = 1.0f;
    m_fHeight = 1.0f;
    m_fLength = 1.0f;

    // A virtual call: during construction of this base it reaches the version here, but from a
    // later Init it reaches the override of the object's class.
    SetBankBayLevel(0, 0, 0);

    m_nColorMode = 0;
    m_nFloor = 0;
    // One bit is set from the start, because ChangeLayer and SetLayerMask never store an empty
    // mask.
    m_nLayerMask = 1;
    m_pBranchNextDevice = m_pNextDevice = nullptr;
    m_pPreviousDevice = m_pPreviousDevice2 = m_pPreviousDevice3 = m_pPreviousDevice4 = nullptr;
    m_pPreviousBranchDevice = m_pBranchNextDevice2 = m_pPreviousBranchDevice2 = nullptr;
    m_pLoad = m_pLoad2 = nullptr;
    m_pParent = nullptr;
    m_pDocument = nullptr;
    m_pGroup = nullptr;
    // Null on the first run, where the delete does nothing; on a repeated Init it frees the model
    // still held.
    delete m_pBmfModel;
    m_pBmfModel = nullptr;
    m_bPower = 1;
    m_fColor1R = 1.0f;
    m_bDrawable = 1;
    m_nSelected = 0;
    m_strDestination = "UNKNOWN";
    m_strNote = "unspecified";
    m_fWidth = 1.0f;
    m_fPositionX = m_fPositionY = m_fPositionZ = 0.0f;
    m_fRotationX = m_fRotationY = m_fRotationZ = 0.0f;
    m_nLegacyVersion = 6;
    m_nTrackMember = 0;
    m_bLogChildElementCount = 0;
    m_bDocStopped = 0;
    m_fViewX = m_fViewY = m_fViewZ = 0.0f;
    for (float& v : m_aSegment0) v = 0.0f;
    m_fRefPointX = m_fRefPointY = m_fRefPointZ = 0.0f;
    m_fTimerLimit = m_fTimerElapsed = 0.0f;
    m_nHighlight = 0;
    m_nSpare2 = 0;
    m_strAreaName = "";
    m_bModified = 1;
    m_bFlag2 = 1;
    m_bAppearanceChanged = 0;
    m_bFlag4 = 0;
    m_bErrorMark = 0;
    m_nCapacity = 0;
    m_bBrighten = 0;
    m_pPropertySheet = nullptr;
    m_pSheetBuilder = nullptr;
    m_fUniformScale = 1.0f;
    m_fScaleX = m_fScaleY = m_fScaleZ = 1.0f;

    m_nWriteMask = 0;
    m_pAttributes = nullptr;  // a map already held is not freed here
    m_pConnectionInfo = nullptr;
    m_nViewState = 0;
    m_nFlags = 0;
    m_fModelSizeX = m_fModelSizeY = m_fModelSizeZ = 0.0f;
    m_fModelOffsetX = m_fModelOffsetY = m_fModelOffsetZ = 0.0f;
    m_fModelRotX = m_fModelRotY = m_fModelRotZ = 0.0f;

    // Set back to its defaults, the element shows no imported drawing: the DXF objects stay (a
    // record borrowed from another element is that element's to change).
    if (m_pDxfData && m_pDxfData != m_pForeignDxfData) {
        m_pDxfData->m_strFileName = "";
        m_pDxfData->m_bShow = 0;
        m_pDxfData->m_fScale1 = m_pDxfData->m_fScale2 = m_pDxfData->m_fScale3 = m_pDxfData->m_fScale4 = 1.0f;
    }
    SetDisplayList(0);
    m_pUndoList = nullptr;
    m_pRedoList = nullptr;
    m_fAlpha = 1.0f;
    m_pSavedMatrix = nullptr;
    m_pAttachedChild = nullptr;
    return 0;
}

// The derived parts are already gone when this runs, so the virtual calls below reach the versions
// of this class and not the overrides.
CGLElement::~CGLElement() {
    CloseOpenPropertySheet();
    // A running load is told of the deletion so that references to this element can be dropped
    // afterwards.
    if (CElementLoadTracker* tracker = CElementLoadTracker::Active()) tracker->NoteDestroyed(this);
    if (CChildRemovalIndex::Active()) CChildRemovalIndex::NoteDestroyed(this);
    // A drawing record read as another element's (a load that borrowed it) is not the element's.
    if (m_pDxfData != m_pForeignDxfData) delete m_pDxfData;
    m_pDxfData = nullptr;
    // Without a foreign record the right side is null, so an own drawing differs from it and is
    // deleted. A drawing equal to the foreign one is only let go.
    if (m_pDxfDrawing != m_pForeignDxfDrawing) delete m_pDxfDrawing;
    m_pDxfDrawing = nullptr;
    // The element owns its 3DS figure.
    delete m_p3dsModel;
    m_p3dsModel = nullptr;
    delete m_pBmfModel;
    m_pBmfModel = nullptr;
    // The control-link records belong to this element, but the elements they name do not.
    for (CObject* o : m_lstControlLinks1) delete o;
    m_lstControlLinks1.RemoveAll();
    for (CObject* o : m_lstControlLinks2) delete o;
    m_lstControlLinks2.RemoveAll();

    // An attached child leaves the model together with its holder, except while the document is
    // closing.
    if (m_pDocument && !m_pDocument->IsClosing() && m_pAttachedChild) {
        CGLElement* child = m_pAttachedChild;
        // Cleared before the calls below, so that anything they trigger no longer finds the child
        // through this element.
        m_pAttachedChild = nullptr;
        child->Reset();
        child->SetLocked(0);
        m_pDocument->RemoveElement(child, 0);
    }

    ClearReservations();
    DeleteUniqueLists();
    delete m_pAttributes;
    m_pAttributes = nullptr;
    // The document's undo history forgets every command about this element.
    if (m_pDocument) m_pDocument->ForgetUndoElement(this);
    DeleteAllA();
    DeleteAllB();
    delete[] m_pSavedMatrix;
    m_pSavedMatrix = nullptr;
    delete m_pConnectionInfo;
    m_pConnectionInfo = nullptr;
    if (m_pGroup) m_pGroup->RemoveReference(this);
}


// ---- Naming --------------------------------------------------------------------------------------

void CGLElement::SetDeviceName(int number) {
    // The current number and name are kept for RestoreDeviceName, one step deep: a second
    // renumbering overwrites them.
    m_nPrevNumber = m_nNumber;
    m_strSubName = m_strName;
    m_nNumber = number;
    CString digits;
    // Adding 100000 keeps the leading zeros: 42 gives "100042", whose last five characters are
    // "00042", so "CV00007" becomes "CV00042". The old name must end in five digits. A number
    // above 99999 loses its upper digits in the name but not in m_nNumber: 123456 gives "23456".
    digits.Format("%d", number + 100000);
    m_strName = m_strName.Left(m_strName.GetLength() - 5) + digits.Right(5);
    // Comes after both fields are set, since the document files the element by its present values.
    if (m_pDocument) m_pDocument->RefileElementKeys(this);
}

// The saved pair is not cleared, so a second call in a row changes nothing more.
void CGLElement::RestoreDeviceName() {
    m_nNumber = m_nPrevNumber;
    m_strName = m_strSubName;
    if (m_pDocument) m_pDocument->RefileElementKeys(this);
}

// Saves the old number but not the name, so m_strSubName still holds the text of an earlier
// change.
void CGLElement::SetElementNumberOnly(int number) {
    m_nPrevNumber = m_nNumber;
    m_nNumber = number;
    if (m_pDocument) m_pDocument->RefileElementKeys(this);
}

// Answers 1 when the name was taken and 0 when it was refused. It does not save the old name for
// RestoreDeviceName.
int CGLElement::SetDeviceNameEx(CString name, BOOL check) {
    CString old = m_strName;
    // The new name is stored before the test because the document is handed the element itself,
    // not a name. A refusal puts the old name back, and nothing has to be refiled.
    m_strName = name;
    if (check && m_pDocument && m_pDocument->IsDuplicateElement(this)) {
        m_strName = old;
        return 0;
    }
    if (m_pDocument) m_pDocument->RefileElementKeys(this);
    return 1;
}

void CGLElement::GetParentName(CString& name) {
    CGLElement* parent = GetParent();
    name = parent ? parent->GetName() : CString();
}

void CGLElement::SetParentName(CString name) {
    // The name is checked for duplicates and the answer is dropped: if it is already in use, the
    // parent silently keeps its old name.
    if (CGLElement* parent = GetParent()) parent->SetDeviceNameEx(name, TRUE);
}

// ---- Copy of settings ----------------------------------------------------------------------------

void CGLElement::Copy(CGLElement* target) {
    // Values pass through virtual getters and setters, so overrides on either side take part.
    // Name, number, device links and held loads are not copied.
    target->SetLength(GetLength());
    target->SetHeight(GetHeight());
    target->SetWidth(GetWidth());
    target->SetColor1Red(GetColor1Red());
    target->SetColor2Red(GetColor2Red());
    target->SetColor3Red(GetColor3Red());
    target->SetColor1Green(GetColor1Green());
    target->SetColor2Green(GetColor2Green());
    target->SetColor3Green(GetColor3Green());
    target->SetColor1Blue(GetColor1Blue());
    target->SetColor2Blue(GetColor2Blue());
    target->SetColor3Blue(GetColor3Blue());
    target->SetXZ(GetX(), GetZ());
    target->SetXRotation(GetXRotation());
    target->SetYRotation(GetYRotation());
    target->SetZRotation(GetZRotation());
    target->SetDocument(GetDocument());
    // Only the pointer is handed over; this method does not enter the target in the carrier's
    // child list.
    target->SetParent(GetParent());
    target->SetDrawable(IsDrawable());
    target->SetBarcode(GetBarcode());
    target->SetBank(GetBank());
    target->SetBay(GetBay());
    target->SetLevel(GetLevel());
    target->SetY(GetY());
}

// ---- Messages ------------------------------------------------------------------------------------

void CGLElement::ReceiveMessage(std::unique_ptr<CMessage> /*message*/) {}

// In both branches own[0] is the data record and own[1] the drawing, so callers can rely on the
// position.
void CGLElement::GetOwnDrawingRecords(const CObject* own[2]) {
    CDXFFileEntry* setAsideFile = nullptr;
    CDXFDataEntry* setAsideData = nullptr;
    if (GetSetAsideDrawing(&setAsideFile, &setAsideData)) {
        own[0] = setAsideData;
        own[1] = setAsideFile;
        return;
    }
    own[0] = m_pDxfData != m_pForeignDxfData ? m_pDxfData : nullptr;
    own[1] = m_pDxfDrawing != m_pForeignDxfDrawing ? m_pDxfDrawing : nullptr;
}

void CGLElement::ForgetForeignDrawingRecords() {
    // Only a load that borrows a drawing shows a record another element holds; any other element
    // that read one (a back-reference in a damaged stream) lets it go, as its holder may free it.
    CDXFFileEntry* setAsideFile = nullptr;
    CDXFDataEntry* setAsideData = nullptr;
    const bool borrows = GetSetAsideDrawing(&setAsideFile, &setAsideData) != FALSE;
    // The shown pointers are cleared before the two comparisons below. A record that is foreign
    // and shown thus becomes null here, no longer matches, and is forgotten there too. Nothing is
    // deleted.
    if (!borrows && m_pForeignDxfData && m_pDxfData == m_pForeignDxfData) m_pDxfData = nullptr;
    if (!borrows && m_pForeignDxfDrawing && m_pDxfDrawing == m_pForeignDxfDrawing) m_pDxfDrawing = nullptr;
    if (m_pForeignDxfData != m_pDxfData) m_pForeignDxfData = nullptr;
    if (m_pForeignDxfDrawing != m_pDxfDrawing) m_pForeignDxfDrawing = nullptr;
}

void CGLElement::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) { ShowElementContextMenu(kElementPopup); }

void CGLElement::AddJob(std::unique_ptr<CMessage> /*message*/) {}

// ---- Queries -------------------------------------------------------------------------------------

BOOL CGLElement::IsLockedByGroup() {
    // Starts at the direct group, so the element's own lock does not count. The chain of groups
    // must end in null.
    for (CGLElement* g = GetGroup(); g; g = g->GetGroup())
        if (g->IsLocked()) return TRUE;
    return FALSE;
}

void CGLElement::GetMotionValues(double* x, double* y, double* z, double* rx, double* ry, double* rz) {
    *x = 0.0;
    *y = GetHeight();
    *z = 0.0;
    *rx = *ry = *rz = 0.0;
}

void CGLElement::GetPosition(float* x, float* y, float* z) {
    *x = m_fPositionX;
    *y = m_fPositionY;
    *z = m_fPositionZ;
}

int CGLElement::GetBankBayLevel(int* bank, int* bay, int* level) {
    *bank = GetBank();
    *bay = GetBay();
    *level = GetLevel();
    return 1;
}

// Climbs the carriers with below one step behind holder, so that a rack is answered by what stands
// directly in it. For a carton on a pallet in a rack, the pallet gives bank, bay and level.
int CGLElement::QueryViaParent(int* bank, int* bay, int* level) {
    *bank = *bay = *level = 0;
    CGLElement* below = this;
    for (CGLElement* holder = GetParent(); holder; below = holder, holder = holder->GetParent()) {
        if (holder->IsLocationRack()) return below->GetBankBayLevel(bank, bay, level);
        // A carrier with a non-zero status ends the climb and its status is returned, with the
        // outputs still zero. A non-zero answer therefore does not by itself prove that a location
        // was found.
        if (holder->IsDrawable()) return holder->IsDrawable();
    }
    // No holder answered: the outputs stay at zero.
    return 0;
}

void CGLElement::SetHighlighted(BOOL on) {
    if (on) m_nFlags |= FLAG_HIGHLIGHTED;
    else m_nFlags &= ~FLAG_HIGHLIGHTED;
}

void CGLElement::SetDisplayBit(BOOL on) {
    if (on) m_nFlags |= FLAG_DISPLAY_BIT;
    else m_nFlags &= ~FLAG_DISPLAY_BIT;
}

void CGLElement::SetTransparency(BOOL on, float alpha) {
    // The earlier values are kept so that a repeated call with the same settings does not force
    // the drawing to be compiled again. An alpha of 1.0 or more counts as switched off.
    const int flagsBefore = m_nFlags;
    const float alphaBefore = m_fAlpha;
    if (!on || alpha >= 1.0f) {
        m_nFlags &= ~FLAG_TRANSPARENT;
        SetAlpha(1.0f);
    } else {
        m_nFlags |= FLAG_TRANSPARENT;
        SetAlpha(alpha);
    }
    // An imported drawing is compiled with the alpha of the moment.
    if ((m_nFlags != flagsBefore || m_fAlpha != alphaBefore) && m_pDxfData && m_pDxfData->HasDrawing())
        SetDisplayList(1);
}

void CGLElement::CopyPositionFrom(CGLElement* other) {
    SetX(other->GetX());
    SetY(other->GetY());
    SetZ(other->GetZ());
}

// Each level passes itself on as the source, so a group sees its direct member and not the element
// where the event began.
int CGLElement::OnGroupEvent(int event, CGLElement* /*source*/) {
    if (!IsGrouped() || !GetGroup()) return 0;
    return GetGroup()->OnGroupEvent(event, this);
}

// The straight conveyor's step repeats this move inline for a plain box or pallet: keep the two alike.
int CGLElement::MoveBy(float dx, float dy, float dz) {
    // A grouped element refuses the move: its position stays and the non-zero flag is returned,
    // whereas 0 means it was moved.
    if (m_bGrouped) return m_bGrouped;
    m_fPositionX += dx;
    m_fPositionY += dy;
    m_fPositionZ += dz;
    return 0;
}

// Goes down depth first through everything held, without marking what it has visited. The holding
// relation must therefore be free of cycles, and selecting an element must not alter the lists
// being walked.
void CGLElement::SelectHeldObjects() {
    if (!m_pDocument) return;
    auto select = [this](CGLElement* e) {
        if (!e) return;
        m_pDocument->SelectElement(e);
        e->SelectHeldObjects();
    };
    for (CObject* o : m_lstChildren) select(static_cast<CGLElement*>(o));
    for (CObject* o : m_lstChildren2) select(static_cast<CGLElement*>(o));
    select(m_pLoad);
    select(m_pLoad2);
}

// Looks at direct children only, and the first list goes before the second, so with equal numbers
// the earlier entry wins.
CGLElement* CGLElement::FindChildByNumber(int number) {
    for (CObList* list : {&m_lstChildren, &m_lstChildren2})
        for (CObject* o : *list)
            if (static_cast<CGLElement*>(o)->GetElementNumber() == number) return static_cast<CGLElement*>(o);
    return nullptr;
}

CGLElement* CGLElement::FindChildByName(CString name) {
    for (CObList* list : {&m_lstChildren, &m_lstChildren2})
        for (CObject* o : *list)
            if (static_cast<CGLElement*>(o)->GetName() == name) return static_cast<CGLElement*>(o);
    return nullptr;
}

// ---- Layers --------------------------------------------------------------------------------------

int CGLElement::ChangeLayer(int bit, BOOL add) {
    // Clearing the last bit is refused: with a mask of 1, removing that bit gives 0, which is
    // returned while m_nLayerMask stays 1. Callers can tell a refusal by the 0.
    int mask = add ? SetMaskBit(m_nLayerMask, bit) : ClearMaskBit(m_nLayerMask, bit);
    if (mask != 0) m_nLayerMask = mask;
    return mask;
}

BOOL CGLElement::IsOnLayer(int bit) { return TestMaskBit(m_nLayerMask, bit); }

void CGLElement::SetBmfModel(CBmfGraphic* model) {
    // Without this test, setting the model already held would delete it and then keep the dead
    // pointer. Null is accepted and just removes the model.
    if (model == m_pBmfModel) return;
    delete m_pBmfModel;
    m_pBmfModel = model;
}
