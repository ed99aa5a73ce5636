/*
 * Loads are packed from one corner of the store. AcceptLoad moves a cursor along a row, then to a
 * new row, then to a new layer, and a load's place follows from these running values alone,
 * without a search among the loads already held. Init sets the values from the size, Reset puts
 * the cursors and free spaces back, and Serialize keeps them, so that a loaded store goes on
 * filling where it stopped. Positions are local to the store: Draw applies them inside the store's
 * own placement, and ComputeReferencePoints turns the fixed points into world points for the
 * getters.
 */
#include "devices/loads/sinks/GLPartStore.h"

#include <GL/gl.h>

#include <algorithm>

#include "core/CommonParameters.h"
#include "core/ElementDrawHelpers.h"
#include "core/ElementParamCache.h"
#include "core/ElementRoutines.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "core/Vect3f.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/LoadSupport.h"
#include "devices/loads/RecordLayout.h"
#include "fw/Archive.h"
#include "fw/ui/UiHost.h"
#include "gfx/LoadCarrierShapes.h"

KX_IMPLEMENT_SERIAL(CGLPartStore, CGLElement, VERSIONABLE_SCHEMA | 1)

namespace {

// Height that a load takes in a layer: a pallet lies flat and counts a tenth of its height.
float LayerHeightOf(CGLElement* load) {
    // The class is looked up once, on the first call, and the result is kept for the rest of the
    // run, even a null one, with which a pallet would count at full height. IsKindOf takes in
    // derived pallet classes too. A pallet 1.5 high adds 0.15 to its layer.
    static const CRuntimeClass* pallet = CRuntimeClass::FromName("CGLPallet");
    if (pallet && load->IsKindOf(pallet)) return load->GetHeight() * 0.1f;
    return load->GetHeight();
}

// The frame's colour, which a record older than version 2 does not keep.
constexpr float kFrameColor[3] = {0.3f, 0.4f, 0.5f};

} // namespace

// While the constructor runs, the virtual calls inside Init reach this class's versions and not
// those of a derived class.
CGLPartStore::CGLPartStore() { CGLPartStore::Init(); }

CGLPartStore::~CGLPartStore() {
    // The loads leave with the store, unless the whole document is closing and deletes them itself.
    if (m_pDocument && !m_pDocument->IsClosing()) {
        // Removal is immediate because a store that is being deleted cannot wait for a queued one.
        RemoveHeldLoads(TRUE);
        if (m_pParent) m_pParent->RemoveReference(this);
    }
}

int CGLPartStore::Init() {
    // The size has to come first, as the cursors and free spaces below are worked out from it.
    m_fLength = 1.0f, m_fWidth = 1.0f, m_fHeight = 1.7f;
    m_fEntrySpace = 10.0f;
    m_fColor1R = 0.5f, m_fColor1G = 0.7f, m_fColor1B = 0.5f;
    m_fColor2R = kFrameColor[0], m_fColor2G = kFrameColor[1], m_fColor2B = kFrameColor[2];
    m_bModified = 1;
    // With a length of 1 the margin is 0.0333, so the row cursor starts at 0.0333 and 0.9667
    // counts as free.
    m_fRowFreeLength = m_fLength - m_fLength * kMarginFactor;
    m_fFreeHeight = m_fHeight;
    m_fFreeWidth = m_fWidth - m_fWidth * kMarginFactor;
    m_fRowCursor = m_fLength * kMarginFactor;
    m_fLayerFloor = 0.0f;
    m_fRowPosition = m_fWidth * kMarginFactor;
    m_fRowWidest = 0.0f;
    m_fLayerTallest = 0.0f;
    m_bLimit = 0;
    m_nVersion = 2;
    // This comes last so that the saved defaults replace the built-in values. Holding Ctrl skips
    // them and keeps the values above.
    if (!GetUiHost().IsCtrlHeld()) SyncDefaultParameters(FALSE);
    return 0;
}

void CGLPartStore::RemoveHeldLoads(BOOL immediate) {
    // The loads move to a local list and the store's list is emptied first, so nothing that the
    // removal does to the store's children can disturb the list being worked through.
    CObList held{10};
    held.AddTail(m_lstChildren);
    m_lstChildren.RemoveAll();
    if (m_pDocument) {
        RemoveListedElements(m_pDocument, held, immediate);
    } else {
        // Without a document the loads are only detached from the store; they are not deleted
        // here.
        for (CObject* o : held) static_cast<CGLElement*>(o)->SetParent(nullptr);
    }
}

BOOL CGLPartStore::Reset() {
    // The flag is TRUE when there is no document or no run in progress.
    RemoveHeldLoads(!(m_pDocument && m_pDocument->IsRunning()));
    m_fLayerFloor = 0.0f;
    m_fFreeHeight = m_fHeight;
    // Takes back the -1 that a refusal in AcceptLoad leaves behind, so that devices in front can
    // offer loads again.
    m_fEntrySpace = 10.0f;
    m_fRowCursor = m_fLength * kMarginFactor;
    m_fRowPosition = m_fWidth * kMarginFactor;
    m_fRowFreeLength = m_fLength - m_fLength * kMarginFactor;
    m_fFreeWidth = m_fWidth - m_fWidth * kMarginFactor;
    // The widest and tallest values stay: the first new row after a reset starts that much further on.
    return 1;
}

// ---- Loads ---------------------------------------------------------------------------------------

BOOL CGLPartStore::AcceptLoad(CGLElement* load) {
    if (!load) return 0;
    const float l = load->GetLength(), w = load->GetWidth(), h = LayerHeightOf(load);
    const float need = l + kGap;
    // The first load is measured against the full length and width, replacing the values less the
    // margin from Init and Reset. From then on the margin shows only in the cursors.
    if (m_lstChildren.IsEmpty()) {
        m_fRowFreeLength = m_fLength;
        m_fFreeWidth = m_fWidth;
    }
    // In a store of 1 by 1, loads of 0.4 by 0.3 need 0.42 each. Two fit and leave 0.16, so the
    // third opens a row at 0.0333 + 0.3 + 0.02 = 0.3533. A need equal to the free length also
    // starts a new row.
    if (!(need < m_fRowFreeLength)) {
        // A new row beside the last one.
        m_fRowPosition += m_fRowWidest + kGap;
        m_fRowFreeLength = m_fLength;
        m_fFreeWidth -= m_fRowWidest;
        m_fRowWidest = 0.0f;
        m_fRowCursor = m_fLength * kMarginFactor;
        // The width is tested only when a row begins. In the same example the second row finds 0.7
        // free and the third 0.4, both enough for 0.32; the next would find 0.1, so the seventh
        // load begins a new layer.
        if (!(w + kGap < m_fFreeWidth)) {
            // A new layer on top; its height is tested only now.
            m_fRowCursor = m_fLength * kMarginFactor;
            m_fRowPosition = m_fWidth * kMarginFactor;
            m_fFreeWidth = m_fWidth;
            m_fRowFreeLength = m_fLength;
            // The new floor lies on the tallest load of the layer below, so shorter loads there
            // leave a space above them.
            m_fLayerFloor += m_fLayerTallest;
            m_fFreeHeight -= m_fLayerTallest;
            m_fLayerTallest = 0.0f;
            // With a height of 1.7 and loads 0.5 high, the free height runs 1.7, 1.2, 0.7, 0.2:
            // three layers are laid and the load that would begin a fourth is refused. With the
            // limit off the free height may fall below zero.
            if (!(h < m_fFreeHeight) && m_bLimit) {
                m_fEntrySpace = -1.0f;
                return 0;
            }
        }
    }
    // A load's position is the middle of its base, hence half its length and width are added to
    // the cursors, which mark its near corner.
    load->SetPosition(l / 2.0f + m_fRowCursor, m_fLayerFloor, w / 2.0f + m_fRowPosition);
    m_fRowCursor += need;
    m_fRowFreeLength -= need;
    load->SetParent(this);
    load->SetStatusValue(0);
    m_lstChildren.AddTail(load);
    // Both maxima take in the load only after it is placed, because a row or layer begun in this
    // call has to be offset by the earlier loads alone.
    m_fRowWidest = std::max(m_fRowWidest, w);
    m_fLayerTallest = std::max(m_fLayerTallest, h);
    return 1;
}

// ---- Reference points ----------------------------------------------------------------------------

void CGLPartStore::ComputeReferencePoints() {
    // For a store of 1 by 1 the local points are (0.5, 0, 0.5), (0.5, 0, 1.3) and (0, 0, 0.9), in
    // the order of the targets in out.
    const float local[3][3] = {{m_fLength / 2.0f, 0.0f, m_fWidth / 2.0f},
                               {m_fLength / 2.0f, 0.0f, m_fWidth + 0.3f},
                               {0.0f, 0.0f, m_fLength / 2.0f + 0.4f}};
    float* out[3] = {m_vPositionPoint, m_vEntryPoint, m_vSidePoint};
    for (int i = 0; i < 3; ++i) {
        CVect3f p(local[i][0], local[i][1], local[i][2]);
        PointToWorld(p);
        out[i][0] = float(p.x), out[i][1] = float(p.y), out[i][2] = float(p.z);
    }
}

// The points follow the store's placement on the CPU, so a run without drawing sees the same points.
void CGLPartStore::GetPosition(float* x, float* y, float* z) {
    ComputeReferencePoints();
    *x = m_vPositionPoint[0], *y = m_vPositionPoint[1], *z = m_vPositionPoint[2];
}

void CGLPartStore::GetExitPosition(float* x, float* y, float* z) {
    ComputeReferencePoints();
    *x = m_vEntryPoint[0], *y = m_vEntryPoint[1], *z = m_vEntryPoint[2];
}

void CGLPartStore::GetCenterPosition(float* x, float* y, float* z) { GetExitPosition(x, y, z); }

void CGLPartStore::GetSidePoint(float* x, float* y, float* z) {
    ComputeReferencePoints();
    *x = m_vSidePoint[0], *y = m_vSidePoint[1], *z = m_vSidePoint[2];
}

// ---- Record --------------------------------------------------------------------------------------

void CGLPartStore::Serialize(CArchive& ar) {
    if (!UsesCurrentRecordLayout(ar)) {
        SerializeOldLayout(ar);
        return;
    }
    CGLElement::Serialize(ar);
    if (ar.IsStoring()) {
        m_nVersion = 2;
        // The loading branch reads these fields in the same order, so a change here must be made
        // there as well, with a new version number to tell the records apart.
        ar << int32_t(m_nVersion) << int32_t(m_bLimit) << m_fRowCursor << m_fLayerFloor << m_fRowPosition
           << m_fRowFreeLength << m_fFreeHeight << m_fFreeWidth << m_fRowWidest << m_fLayerTallest;
        return;
    }
    int32_t version = 0, limit = 0;
    ar >> version >> limit >> m_fRowCursor >> m_fLayerFloor >> m_fRowPosition >> m_fRowFreeLength >>
        m_fFreeHeight >> m_fFreeWidth >> m_fRowWidest >> m_fLayerTallest;
    m_bLimit = limit;
    // Runs after the element's record is read, so it replaces whatever second colour that record
    // supplied.
    if (version < 2) SetColor2(kFrameColor[0], kFrameColor[1], kFrameColor[2]);
    if (auto* document = RecordDocument(ar)) SetDocument(document);
}

// Older files: the element's legacy record, then a shorter store record read over the initial values.
// A legacy element record of version 8 or later carries the store's record version; before it the
// version counts as 1, without the widest and tallest values.
void CGLPartStore::SerializeOldLayout(CArchive& ar) {
    // Init has to run before any reading, or it would overwrite what was read. It also leaves the
    // widest and tallest values at 0 for records that lack them.
    if (ar.IsLoading()) Init();
    CGLElement::Serialize(ar);
    // Asked only after the element's record has been handled. A legacy version of 7 gives no store
    // version and no widest or tallest value; 8 gives a version field.
    const bool hasVersion = GetLegacyVersion() > 7;
    if (ar.IsStoring()) {
        if (hasVersion) ar << int32_t(2);
        ar << int32_t(m_bLimit) << m_fRowCursor << m_fLayerFloor << m_fRowPosition << m_fRowFreeLength
           << m_fFreeHeight << m_fFreeWidth;
        if (hasVersion) ar << m_fRowWidest << m_fLayerTallest;
        return;
    }
    int32_t version = 1, limit = 0;
    if (hasVersion) ar >> version;
    ar >> limit >> m_fRowCursor >> m_fLayerFloor >> m_fRowPosition >> m_fRowFreeLength >> m_fFreeHeight >>
        m_fFreeWidth;
    m_bLimit = limit;
    if (version > 1) ar >> m_fRowWidest >> m_fLayerTallest;
    SetColor2(kFrameColor[0], kFrameColor[1], kFrameColor[2]);
    if (auto* document = RecordDocument(ar)) SetDocument(document);
}

// ---- Parameters ----------------------------------------------------------------------------------

void CGLPartStore::BuildParameterList(CPtrList* list) {
    CGLElement::BuildParameterList(list);
    // The removals work on the list that the base class has just filled, so they must follow that
    // call.
    RemoveColor3Parameters(list);
    RemoveFormParameter(list);
    RemovePowerParameter(list);
    AddBoolParameter(list, "Limit", &CGLPartStore::GetLimitFlag, &CGLPartStore::SetLimitFlag);
}

void CGLPartStore::BuildGroupedParameterList(CPtrList* list) {
    AddCommonParameters(list);
    for (const char* name : {"Color3", "Speed", "BarCode", "Power", "Form"}) RemoveParameter(list, name);
    AddBoolParameter(list, "Limit", &CGLPartStore::GetLimitFlag, &CGLPartStore::SetLimitFlag);
}

int CGLPartStore::GetValueByName(CString name, CMessageValue& value) {
    return CElementParamCache::Instance().GetValueByName(this, name, value);
}

int CGLPartStore::SetValueByName(CString name, CMessageValue& value) {
    return CElementParamCache::Instance().SetValueByName(this, name, value);
}

// ---- Defaults ------------------------------------------------------------------------------------

float CGLPartStore::ParseFloat(CString text) { return float(ParseProfileNumber(text)); }

CString CGLPartStore::FormatFloat(float value) { return FormatProfileFloat(value); }

void CGLPartStore::SyncDefaultParameters(int write) {
    // Both directions end in SyncDefaultKeys and differ only in the write flag of the target.
    SyncDefaultSection(
        write, [this](const CString& path) { WriteDefaultParameters(kIniSection, path); },
        [this](const CString& path) { ReadDefaultParameters(kIniSection, path); });
}

void CGLPartStore::SyncDefaultKeys(const ProfileTarget& t) {
    // One list of keys serves reading and writing, so a key added here is handled in both. The
    // flag is reduced to TRUE or FALSE because SetLimitFlag stores any integer as given.
    ProfileSyncBool(t, "Limit", this, &CGLPartStore::GetLimitFlag, &CGLPartStore::SetLimitFlag,
                    m_bLimit ? TRUE : FALSE);
    ProfileSyncFloat(t, "Length", this, &CGLPartStore::GetLength, &CGLPartStore::SetLength);
    ProfileSyncFloat(t, "Height", this, &CGLPartStore::GetHeight, &CGLPartStore::SetHeight);
    ProfileSyncFloat(t, "Width", this, &CGLPartStore::GetWidth, &CGLPartStore::SetWidth);
    ProfileSyncColor1(t, this);
    ProfileSyncColor2(t, this);
}

void CGLPartStore::WriteDefaultParameters(CString section, CString path) { SyncDefaultKeys({section, path, true}); }

void CGLPartStore::ReadDefaultParameters(CString section, CString path) { SyncDefaultKeys({section, path, false}); }

// ---- Drawing -------------------------------------------------------------------------------------

void CGLPartStore::Draw(DrawingView* view, int showAll, int solid) {
    PushElementPlacement(this);
    int drawContents = 1, drawBody = 1;
    // Contents and body are both drawn unless this call clears their flags through the pointers.
    DrawViaContainer(this, view, showAll, solid, &drawContents, &drawBody);
    glLoadName(GLuint(GetElementNumber()));
    if (TakeModifiedMark(this)) ComputeReferencePoints();
    const float L = m_fLength, W = m_fWidth, H = m_fHeight;
    if (drawContents) {
        glPushMatrix();
        // Lifts the loads in the picture only; their stored positions start at 0. At a height of
        // 1.7 the lift is 0.085, above the floor plate of 0.0425.
        glTranslatef(0.0f, 0.05f * H, 0.0f);
        for (CObject* o : m_lstChildren) {
            // Each load gets its own matrix level, so its placement does not carry over to the
            // next one.
            glPushMatrix();
            static_cast<CGLElement*>(o)->Draw(view, showAll, solid);
            glPopMatrix();
        }
        glPopMatrix();
        glLoadName(GLuint(GetElementNumber()));  // the body is not picked as the last load
    }
    if (drawBody) {
        SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
        ApplySelectionColor();
        DrawCornerBox(L, 0.025f * H, W, solid);
        SetGLColor(m_fColor2R, m_fColor2G, m_fColor2B);
        ApplySelectionColor();
        // The mesh frame on the back (z = 0), left and right sides; the front stays open.
        DrawCageSides(W, H, L, 0, solid);
    }
    // Closes the matrix level opened by PushElementPlacement; the pairs in between balance
    // themselves.
    glPopMatrix();
}
