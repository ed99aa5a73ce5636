/*
 * Decides when a load may pass by answering the previous device's questions about free space. The
 * first question about a load records its name, clears the decision and sends a request to the
 * linked warehouse; later questions about it return 0 until SetEntryDecision has set the decision
 * flag. From then on the next device's own space is returned, and AcceptLoad forwards the load
 * there. The remembered name and the flag form one state: the flag refers to the load asked about
 * last, so both change together and both are stored in the record.
 */
#include "devices/conveyors/decision/GLEntryDecisionPoint.h"

#include <GL/gl.h>

#include "core/ElementContextMenus.h"
#include "core/CommonParameters.h"
#include "core/ElementDrawHelpers.h"
#include "core/doc/AddDeviceTable.h"
#include "core/doc/KorvexDoc.h"
#include "devices/buffers/GLAutoWareHouseSIM.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "devices/loads/RecordLayout.h"
#include "fw/Archive.h"
#include "gfx/BoxPrimitives.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"
#include "propsheet/ElementSheet.h"

KX_IMPLEMENT_SERIAL(CGLEntryDecisionPoint, CGLElement, VERSIONABLE_SCHEMA | 1)

namespace {

// The conveyor menu of the element context menus.
constexpr int kConveyorMenuPopup = 2;

// The object sits at namespace scope, so its constructor runs during static initialization, before
// any command can arrive.
const AddDeviceOperation kAddEntryDecisionPoint(33153, [](const AddDevicePlacement& p) -> CGLElement* {
    return new CGLEntryDecisionPoint(p.x, p.y, p.z, p.name, p.number, p.document);
});

} // namespace

CGLEntryDecisionPoint::CGLEntryDecisionPoint() { CGLEntryDecisionPoint::Init(); }

CGLEntryDecisionPoint::CGLEntryDecisionPoint(float x, float y, float z, CString name, int number,
                                             CKorvexDoc* document) {
    // Init comes first so that the size, colour and name set below are not overwritten by the base
    // defaults.
    CGLEntryDecisionPoint::Init();
    m_nEntryVersion = 1;
    SetPosition(x, y, z);
    SetDimensions(0.2f, 0.2f, 0.2f);
    SetElementNumberOnly(number);
    m_fColor1R = 0.5f, m_fColor1G = 0.9f, m_fColor1B = 1.0f;
    SetDeviceNameEx(name, FALSE);
    SetDocument(document);
}

int CGLEntryDecisionPoint::Init() {
    CGLElement::Init();
    // Forgetting the name along with the decision makes the next load count as new, so it is
    // announced to the warehouse again.
    m_strLastLoadName.Empty();
    m_bDecided = 0;
    return 0;
}

// ---- The gate ------------------------------------------------------------------------------------

float CGLEntryDecisionPoint::GetEntrySpace(CGLElement* sender, CGLElement* load) {
    if (!sender || !load || !m_pNextDevice) return 0.0f;
    // Repeated questions about the same load end here, so one load does not cause a request in
    // every step.
    if (load->GetName() == m_strLastLoadName) return m_bDecided ? m_pNextDevice->GetEntrySpace(this, load) : 0.0f;
    // Name and flag are set before the request goes out: a host that answers from inside the call
    // sets m_bDecided, and clearing it afterwards would lose that answer.
    m_strLastLoadName = load->GetName();
    m_bDecided = 0;
    CGLAutoWareHouseSIM* host = nullptr;
    // The cast gives null for links to other element types, so the loop goes on to the first
    // warehouse or to the end of the links.
    for (POSITION pos = FindControlLink2("ControlConnect2"); pos && !host;)
        host = DynamicDownCast<CGLAutoWareHouseSIM>(GetNextControlLinkElement("ControlConnect2", pos));
    if (!host) return 0.0f;
    // Loose-piece containers name the group the host searches a free location in.
    int group = 0;
    if (auto* container = DynamicDownCast<CGLPalletOfBara>(load)) container->GetGroupNumber(group);
    // The group is 0 for loads that are not such containers. Even when the answer comes at once,
    // this call returns 0 and the load passes on a later question.
    host->AssignStorageLocation(GetName(), load->GetBarcode(), group, load);
    return 0.0f;
}

void CGLEntryDecisionPoint::SetEntryDecision(CString barcode, int bank, int bay, int level, CString destination) {
    if (!m_pPreviousDevice) return;
    for (CObject* o : *m_pPreviousDevice->GetChildList()) {
        auto* load = static_cast<CGLElement*>(o);
        // Only the first match is changed; a second load with the same barcode keeps its data.
        // Without a match the flag is not set and the gate stays closed.
        if (load->GetBarcode() != barcode) continue;
        load->SetBank(bank);
        load->SetBay(bay);
        load->SetLevel(level);
        load->SetDestination(destination);
        m_bDecided = 1;
        return;
    }
}

BOOL CGLEntryDecisionPoint::AcceptLoad(CGLElement* load) {
    // The decision is not tested here: a sender has to ask GetEntrySpace first. A refusal by the
    // next device goes back to the sender, which keeps the load.
    return m_pNextDevice ? m_pNextDevice->AcceptLoad(load) : 0;
}

// ---- Record --------------------------------------------------------------------------------------

void CGLEntryDecisionPoint::Serialize(CArchive& ar) {
    CGLElement::Serialize(ar);
    if (ar.IsStoring()) {
        // The casts fix each number at 32 bits in the file. The reading side below must follow the
        // same order.
        ar << int32_t(m_nEntryVersion) << m_strLastLoadName << int32_t(m_bDecided);
        return;
    }
    int32_t version = 0, decided = 0;
    ar >> version;  // read and not used
    ar >> m_strLastLoadName >> decided;
    m_bDecided = decided;
    if (auto* document = RecordDocument(ar)) SetDocument(document);
}

// ---- Parameters, menu, drawing and sheet ---------------------------------------------------------

void CGLEntryDecisionPoint::BuildParameterList(CPtrList* list) {
    // The base adds its full set of rows first; those this single-colour element does not use are
    // then taken out.
    CGLElement::BuildParameterList(list);
    RemoveColor2Parameters(list);
    RemoveColor3Parameters(list);
    RemoveFormParameter(list);
}

void CGLEntryDecisionPoint::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) {
    ShowElementContextMenu(kConveyorMenuPopup);
}

void CGLEntryDecisionPoint::Draw(DrawingView* view, int showAll, int solid) {
    if (PushPlacementAndDrawPrologue(this, view, showAll, solid)) {
        glLoadName(GLuint(GetElementNumber()));
        SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
        // Applied after the body colour so that a selected element can override it.
        ApplySelectionColor();
        // One corner at the element's origin.
        glTranslatef(m_fLength / 2.0f, m_fHeight / 2.0f, m_fWidth / 2.0f);
        ::DrawBox(m_fLength, m_fHeight, m_fWidth, solid);
    }
    // The pop stands outside the if and also runs when the prologue returns false; an early return
    // in between would unbalance the matrix stack.
    glPopMatrix();
}

int CGLEntryDecisionPoint::EditProperties() {
    CParameterSheetBuilder* builder = BeginElementSheet(this, "EntryDecisionPoint", "EntryDecisionPoint");
    if (!builder) return 1;
    CParameterSheetBuilder& b = *builder;
    b.ShowSwitch();
    b.SetDimension1(11448, "IDS_LENGTH", &m_fLength, 1, 0);
    b.SetDimension2(11449, "IDS_HEIGHT", &m_fHeight, 1, 0);
    b.SetDimension3(11450, "IDS_WIDTH", &m_fWidth, 1, 0);
    b.SetColor1(11452, "IDS_BODY_COLOR");
    b.SetFormCheck2(11465, "IDS_VISIBLE", &m_bVisible);
    m_pPropertySheet->CreateModeless(nullptr);
    return 1;
}
