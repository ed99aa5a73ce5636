/*
 * Routes a key from one anchor point to the next and shows the step with lights. Links in the
 * first control-link list carry the topology: one name marks the default next point, the other the
 * neighbours, and table entries refer to neighbours by element name. A query searches the table
 * first and falls back on the default link. Because entries hold names and not pointers, the table
 * is purged against the current links before the sheet shows it and after the sheet is applied.
 * Drawing captures a local frame, which the link lines then use.
 */
#include "logic/GLAnchorPoint.h"

#include <GL/gl.h>

#include "core/CommonParameters.h"
#include "core/ElementContextMenus.h"
#include "core/ElementDrawHelpers.h"
#include "core/InstanceCounters.h"
#include "core/LinkInfo.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "fw/Archive.h"
#include "fw/ui/StringTable.h"
#include "fw/ui/UiHost.h"
#include "gfx/DrawingView.h"
#include "gfx/RoundPrimitives.h"
#include "logic/AnchorTable.h"
#include "logic/AnchorTableDlg.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"
#include "propsheet/ElementSheet.h"

KX_IMPLEMENT_SERIAL(CGLAnchorPoint, CGLElement, VERSIONABLE_SCHEMA | 1)

namespace {

const StringTableEntry kSheetStrings[] = {
    {11586, "IDS_COLOR1", "颜色1"},
    {12052, "IDS_POINT_LIGHT", "Point亮灯"},
};
const StringTableRegistrar kSheetStringsRegistrar(kSheetStrings, sizeof(kSheetStrings) / sizeof(kSheetStrings[0]));

// The link lines: colour by link name and list (first list: links this point made).
struct LinkLineColour {
    const char* name;
    bool firstList;
    float r, g, b;
};
// Each link name has a brighter colour for links this point made and a darker one for links made
// to it. Draw runs through all four rows, so a further kind of line needs only a new row.
constexpr LinkLineColour kLinkLineColours[] = {
    {CGLAnchorPoint::kDefaultLinkName, true, 0.5f, 0.9f, 0.5f},
    {CGLAnchorPoint::kDefaultLinkName, false, 0.3f, 0.6f, 0.3f},
    {CGLAnchorPoint::kNeighbourLinkName, true, 0.9f, 0.0f, 0.0f},
    {CGLAnchorPoint::kNeighbourLinkName, false, 0.6f, 0.1f, 0.1f},
};

// The camera of the view drawn into; identity without a view.
CCameraMatrices CameraOf(DrawingView* view) {
    if (view) return view->GetCameraMatrices();
    CCameraMatrices camera;
    // Index 5 * i gives 0, 5, 10, 15, the diagonal of a 4x4 matrix; 4 * i below gives 0, 4, 8, the
    // diagonal of a 3x3 one.
    for (int i = 0; i < 4; ++i) camera.m_dModelview[5 * i] = 1.0;
    for (int i = 0; i < 3; ++i) camera.m_dInverseRotation[4 * i] = 1.0;
    return camera;
}

} // namespace

CGLAnchorPoint::CGLAnchorPoint() { CGLAnchorPoint::Init(); }

CGLAnchorPoint::~CGLAnchorPoint() {
    // The open sheet holds the page: both go before the table.
    CloseOpenPropertySheet();
    DeleteEntries();
}

int CGLAnchorPoint::Init() {
    m_fLength = 0.3f;
    m_fWidth = 0.3f;
    m_fHeight = 0.1f;
    m_fColor1R = 0.1f, m_fColor1G = 0.4f, m_fColor1B = 0.1f;
    m_bUseDefault = 1;
    m_bPointLight = 1;
    m_nArchiveVersion = 1;
    // Runs last so that stored defaults replace the values above. Only colour 1 and the
    // point-light option are synced, so the size stays 0.3 x 0.3 x 0.1. Holding Ctrl while a point
    // is created keeps the built-in values.
    if (!GetUiHost().IsCtrlHeld()) SyncDefaultParameters(FALSE);
    return 0;
}

CGLElement* CGLAnchorPoint::CreateInstance() {
    auto* point = new CGLAnchorPoint;
    NameNewInstance(point, "CGLAnchorPoint", kNamePrefix);
    return point;
}

BOOL CGLAnchorPoint::Reset() {
    m_bBrighten = 0;
    return 1;
}

// ---- Links and the next-anchor query ----------------------------------------------------------

void CGLAnchorPoint::AddControlLink1(CString name, CGLElement* element) {
    if (name == kDefaultLinkName) {
        // Linking the same default again leaves both ends as they are. A null element does not
        // stop here: the old default is removed first, then the base class gets the null.
        if (element && GetDefaultNextPoint() == element) return;
        // Only this point's own entries go from the old default's second list: points that
        // have the same default keep theirs.
        for (POSITION pos = GetControlLinks1().GetHeadPosition(); pos;) {
            auto* link = static_cast<CLinkInfo*>(GetControlLinks1().GetNext(pos));
            CGLElement* old = link->m_pElement;
            if (link->m_strConnectionName != kDefaultLinkName || !old) continue;
            CObList& back = old->GetControlLinks2();
            for (POSITION at = back.GetHeadPosition(); at;) {
                // GetNext moves the iterator on before the node is removed, so the loop never
                // steps from a deleted position.
                POSITION here = at;
                auto* other = static_cast<CLinkInfo*>(back.GetNext(at));
                if (other->m_strConnectionName == kDefaultLinkName && other->m_pElement == this) {
                    back.RemoveAt(here);
                    delete other;
                }
            }
        }
        // Has to follow the loop above, which finds the old default's back links through the very
        // links removed here. Other link names skip this block, so neighbours add up instead of
        // replacing each other.
        RemoveControlLinks1(kDefaultLinkName);
    }
    CGLElement::AddControlLink1(name, element);
}

void CGLAnchorPoint::SetLight(int lit) {
    if (m_bPointLight) m_bBrighten = lit;
}

// For key "A" with an entry naming "P2" and a neighbour link to P2, this point goes dark, P2 is
// lit and P2 is returned. Without any entry for "A" the default next point is lit and returned
// instead, provided m_bUseDefault is set.
CGLElement* CGLAnchorPoint::ClearBrighten(CString key) {
    SetLight(0);
    bool terminal = false;
    for (CObject* o : m_aEntries) {
        auto* entry = static_cast<CAnchorTable*>(o);
        if (entry->m_strKey != key) continue;
        // A terminal entry only sets the flag and the search goes on, so an entry for the same key
        // that names a linked neighbour still wins. The flag then blocks just the fallback to the
        // default.
        if (entry->m_bTerminal) terminal = true;
        for (CObject* l : GetControlLinks1()) {
            auto* link = static_cast<CLinkInfo*>(l);
            if (link->m_strConnectionName != kNeighbourLinkName || !link->m_pElement) continue;
            // Matching is by name, so after a neighbour is renamed its old entries no longer lead
            // to it.
            if (link->m_pElement->GetName() != entry->m_strDestination) continue;
            if (m_bPointLight) link->m_pElement->SetBrighten(1);
            return link->m_pElement;
        }
    }
    if (terminal || !m_bUseDefault) return nullptr;
    CGLElement* next = GetDefaultNextPoint();
    if (next && m_bPointLight) next->SetBrighten(1);
    return next;
}

void CGLAnchorPoint::Serialize(CArchive& ar) {
    CGLElement::Serialize(ar);
    if (ar.IsStoring()) {
        m_nArchiveVersion = 1;
        ar << int32_t(m_nArchiveVersion) << int32_t(m_bUseDefault);
    } else {
        int32_t version = 0, useDefault = 0;
        ar >> version >> useDefault;
        m_bUseDefault = useDefault;
        // The entries are owned here, so the old ones are deleted before the table is read.
        DeleteEntries();
    }
    SerializeAnchorTables(ar, m_aEntries);
}

// ---- The table --------------------------------------------------------------------------------

CGLElement* CGLAnchorPoint::GetDefaultNextPoint() {
    for (CObject* o : GetControlLinks1()) {
        auto* link = static_cast<CLinkInfo*>(o);
        // A link without an element is passed over, so a later one under the same name can still
        // answer.
        if (link->m_strConnectionName == kDefaultLinkName && link->m_pElement) return link->m_pElement;
    }
    return nullptr;
}

CStringList CGLAnchorPoint::GetNeighbourNames() {
    CStringList names;
    for (CObject* o : GetControlLinks1()) {
        auto* link = static_cast<CLinkInfo*>(o);
        if (link->m_strConnectionName == kNeighbourLinkName && link->m_pElement)
            names.AddTail(link->m_pElement->GetName());
    }
    return names;
}

void CGLAnchorPoint::PurgeEntries() {
    CStringList names = GetNeighbourNames();
    // Runs from the end because RemoveAt shifts later entries down: with three entries, removing
    // index 1 moves only index 2, which has been checked already. Without neighbours, just the
    // terminal entries remain.
    for (int i = m_aEntries.GetSize() - 1; i >= 0; --i) {
        auto* entry = static_cast<CAnchorTable*>(m_aEntries[i]);
        if (entry->m_bTerminal || names.Find(entry->m_strDestination)) continue;
        m_aEntries.RemoveAt(i);
        delete entry;
    }
}

void CGLAnchorPoint::DeleteEntries() { DeleteAnchorTables(m_aEntries); }

// ---- Parameters and defaults -------------------------------------------------------------------

void CGLAnchorPoint::BuildGroupedParameterList(CPtrList* list) {
    // The common parameters go in first, since the removals below take names out of that list.
    AddCommonParameters(list);
    for (const char* name : {"Dimention", "Color2", "Color3", "Speed", "BarCode", "Form"}) RemoveParameter(list, name);
    AddBoolParameter(list, "NextLight", &CGLAnchorPoint::GetPointLight, &CGLAnchorPoint::SetPointLight);
}

void CGLAnchorPoint::SyncDefaultParameters(int write) {
    SyncDefaultSection(
        write, [this](const CString& path) { WriteDefaultParameters(kIniSection, path); },
        [this](const CString& path) { ReadDefaultParameters(kIniSection, path); });
}

// Reading and writing share this one routine and differ only in the target's flag, so both
// directions cover the same keys.
void CGLAnchorPoint::SyncDefaultKeys(const ProfileTarget& t) {
    ProfileSyncColor1(t, this);
    ProfileSyncBool(t, "NextLight", this, &CGLAnchorPoint::GetPointLight, &CGLAnchorPoint::SetPointLight, TRUE);
}

void CGLAnchorPoint::WriteDefaultParameters(CString section, CString path) { SyncDefaultKeys({section, path, true}); }

void CGLAnchorPoint::ReadDefaultParameters(CString section, CString path) { SyncDefaultKeys({section, path, false}); }

// ---- Drawing and the popup ----------------------------------------------------------------------

void CGLAnchorPoint::Draw(DrawingView* view, int showAll, int solid) {
    if (PushPlacementAndDrawPrologue(this, view, showAll, solid)) {
        // An unselected point captures its frame once per change, as the mark is cleared here. A
        // selected one captures on every draw, because its link lines need the current frame.
        if (IsSelected() || m_bModified) {
            m_bModified = 0;
            m_localMatrix.Capture(CameraOf(view));
        }
        SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
        ApplySelectionColor();
        // The cone and the link lines are drawn under this one name, so a pick on a line also
        // reports this point.
        glLoadName(GLuint(GetElementNumber()));
        DrawCone(m_fLength, m_fHeight, 8, solid);
        if (IsSelected()) {
            glLineWidth(1.0f);
            for (const LinkLineColour& c : kLinkLineColours)
                DrawLinkLines(c.firstList ? GetControlLinks1() : GetControlLinks2(), c.name, c.r, c.g, c.b);
        }
    }
    // Stays outside the test: the matrix is popped even when the prologue answers false.
    glPopMatrix();
}

void CGLAnchorPoint::DrawLinkLines(CObList& links, const char* name, float r, float g, float b) {
    for (CObject* o : links) {
        auto* link = static_cast<CLinkInfo*>(o);
        if (link->m_strConnectionName != name || !link->m_pElement) continue;
        CVect3f world(0.0f, 0.0f, 0.0f);
        // Takes the linked element's origin to world coordinates. They are then turned into this
        // point's frame, since the vertices are drawn under its placement and the line starts at
        // its own origin.
        link->m_pElement->PointToWorld(world);
        double x = 0, y = 0, z = 0;
        m_localMatrix.WorldToLocal(world.x, world.y, world.z, x, y, z);
        glColor3f(r, g, b);
        glBegin(GL_LINES);
        glVertex3d(0.0, 0.0, 0.0);
        glVertex3d(x, y, z);
        glEnd();
    }
}

void CGLAnchorPoint::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) {
    ShowElementContextMenu(kAnchorPointPopup);
}

void CGLAnchorPoint::BeginConnectToNext() { RunViewCommand(m_pDocument, kConnectDefaultAnchorCommand); }

// ---- The property sheet -----------------------------------------------------------------------

int CGLAnchorPoint::EditProperties() {
    CParameterSheetBuilder* builder = BeginElementSheet(this, "Anchor Point", "AnchorPoiont");
    if (!builder) return 1;
    CParameterSheetBuilder& b = *builder;
    b.ShowSwitch();
    b.SetColor1(11586, "IDS_COLOR1");
    b.SetFormCheck1(12052, "IDS_POINT_LIGHT", &m_bPointLight);
    b.SetFormCheck2(11465, "IDS_VISIBLE", &m_bVisible);
    // Purging before the page is filled keeps the shown entries in step with the neighbour names
    // offered.
    PurgeEntries();
    m_pTablePage = std::make_unique<CAnchorTableDlg>();
    CGLElement* next = GetDefaultNextPoint();
    // Without a default next point the page gets 0 for the flag; m_bUseDefault itself stays
    // unchanged until the sheet is applied.
    m_pTablePage->SetDefaultDestination(next ? m_bUseDefault : 0, next ? next->GetName() : CString());
    m_pTablePage->SetDestinationNames(GetNeighbourNames());
    m_pTablePage->LoadEntries(m_aEntries);
    m_pPropertySheet->AddPage(m_pTablePage.get());
    // The sheet is modeless and this call returns while it is open, which is why the page is held
    // in a member.
    m_pPropertySheet->CreateModeless(nullptr);
    return 1;
}

int CGLAnchorPoint::ApplyProperties() {
    if (CAnchorTableDlg* page = FindAnchorTablePage(m_pPropertySheet)) {
        m_bUseDefault = page->m_bValid;
        DeleteEntries();
        page->SaveEntries(m_aEntries);
        // Entries taken from the page may name points that are no longer linked, so the table is
        // purged again.
        PurgeEntries();
    }
    // SetLight does nothing once the option is off, so a light still on is put out directly.
    if (!m_bPointLight) m_bBrighten = 0;
    return CGLElement::ApplyProperties();  // sets the changed mark: the frame is captured again
}

void CGLAnchorPoint::DestroyProperties() {
    // The page is owned by this point, so it leaves the sheet before the base class destroys the
    // sheet, and is itself deleted last.
    if (m_pPropertySheet && m_pTablePage) m_pPropertySheet->RemovePage(m_pTablePage.get());
    CGLElement::DestroyProperties();
    m_pTablePage.reset();
}
