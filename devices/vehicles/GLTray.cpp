/*
 * Puts trays on a carrier and runs them: the add command creates one, and each step offers its
 * load to the target that the compact sorter chooses. The link to the carrier is m_pParent and the
 * one load is m_pLoad; stepping, drawing and destruction all work from these two pointers. A hold
 * flag makes the next MoveBy or SetXZ do nothing but clear it, so one hold suppresses one move.
 * The parent rotations are stored and saved with the tray, and drawing uses the Z one to level it.
 */
#include "devices/vehicles/GLTray.h"

#include <GL/gl.h>

#include <cstdint>

#include "core/ElementDrawHelpers.h"
#include "core/ElementRoutines.h"
#include "core/ParameterList.h"
#include "core/doc/AddDeviceTable.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/sorters/GLCompactSorter.h"
#include "devices/loads/RecordLayout.h"
#include "devices/vehicles/GLCarTrackBase.h"
#include "fw/ui/StringTable.h"
#include "gfx/BmfGraphic.h"
#include "gfx/BoxPrimitives.h"
#include "gfx/SelectionPass.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"

KX_IMPLEMENT_SERIAL(CGLTray, CGLCar, VERSIONABLE_SCHEMA | 1)

namespace {

// The numbers and keys must match those EditProperties passes for its two speed rows.
const StringTableEntry kSheetStrings[] = {
    {11529, "IDS_SPEED", "速度"},
    {12231, "IDS_PUTTING_SPEED", "皮带速度"},
};
const StringTableRegistrar kSheetStringsRegistrar(kSheetStrings, sizeof(kSheetStrings) / sizeof(kSheetStrings[0]));

enum : int { kLengthUnit = 1, kSpeedUnit = 2 };

// Command 33218: a tray on the current element (a compact sorter or a car track). A tray the
// element does not take leaves the model again and nothing is recorded.
const AddDeviceImmediateCommand kAddTray(33218, [](CKorvexDoc& doc) {
    // The carrier is read before the new tray enters the document, so it is the element the user
    // had current.
    CGLElement* carrier = doc.GetCurrentElement();
    if (!carrier) return;
    CString name;
    const int number = doc.MakeUniqueName(CGLTray::kNamePrefix, name);
    auto* tray = new CGLTray(0.0f, 0.0f, 0.0f, name, number, &doc, carrier, CGLTray::kDefaultWidth);
    doc.AddNewElement(tray);
    // The tray joins the document before it is offered, so a refusal has to take it out again.
    // RecordCreation comes last and is reached just for a tray that has a carrier.
    if (!carrier->AcceptLoad(tray)) {
        doc.RemoveElement(tray, FALSE);
        return;
    }
    doc.RecordCreation(tray);
});

}  // namespace

CGLTray::CGLTray() {
    // The car's constructor has run the car's part of the initialisation.
    SetTrayDefaults();
}

// Delegating to the default constructor runs SetTrayDefaults first. That order matters: the
// defaults zero m_fLoadRateZ, which the sorter's putting speed then replaces.
CGLTray::CGLTray(float x, float y, float z, CString name, int number, CKorvexDoc* document, CGLElement* parent,
                 float width, float length)
    : CGLTray() {
    SetPosition(x, y, z);
    m_strName = name;
    m_nNumber = number;
    m_pDocument = document;
    m_pParent = parent;
    if (parent && document) {
        // On another kind of carrier, such as a plain car track, the cast gives null, and the
        // speed and putting speed stay as the default constructor left them.
        if (auto* sorter = DynamicDownCast<CGLCompactSorter>(parent)) {
            m_fLoadRateZ = sorter->GetTrayPuttingSpeed();
            m_fSpeed = sorter->GetSpeed();
            SetOwnSpeed(m_fSpeed);
        }
    }
    SetColor1(1.0f, 0.0f, 0.0f);
    SetColor2(0.5f, 0.5f, 0.5f);
    m_bPower = 1;
    m_bHoldPosition = 0;
    m_fLength = length;
    m_fWidth = width;
    m_fHeight = kTrayHeight;
    // Must follow the width assignment: a tray 0.332 wide gets an entry space of 0.332.
    m_fEntrySpace = m_fWidth;
    m_fParentRotationX = m_fParentRotationY = m_fParentRotationZ = 0.0f;
}

// Detaches the tray from its carrier first and then disposes of the load it still owns. While the
// document closes, both steps are skipped and no other element is touched.
CGLTray::~CGLTray() {
    if (m_pDocument && m_pDocument->IsClosing()) return;
    if (CGLElement* parent = m_pParent) {
        if (DynamicDownCast<CGLCarTrackBase>(parent)) {
            // The track keeps its car count and state right only when it takes the tray off itself.
            parent->RemoveReference(this);
            m_pParent = nullptr;
        } else {
            parent->GetChildList()->RemoveValue(this);
            parent->GetChildList2()->RemoveValue(this);
        }
        // Works on the local pointer because m_pParent may be null by now, and runs after the tray
        // has been taken off its parent.
        if (auto* sorter = DynamicDownCast<CGLCompactSorter>(parent)) sorter->ReleaseTrayHolds();
    }
    // With a document the load is removed through it; without one the tray deletes the load
    // itself, clearing the load's parent first so that it does not point back at a tray being
    // destroyed.
    if (m_pLoad) {
        if (m_pDocument) {
            RemoveElementFromDocument(m_pDocument, m_pLoad);
        } else {
            m_pLoad->SetParent(nullptr);
            delete m_pLoad;
        }
        m_pLoad = nullptr;
    }
    m_lstChildren.RemoveAll();
    m_lstChildren2.RemoveAll();
}

// The car's Init goes first so that the tray's form, scale and box position have the last word.
// Putting speed and transfer values go back to 0 here as well.
int CGLTray::Init() {
    CGLCar::Init();
    SetTrayDefaults();
    return 0;
}

// Shared by the default constructor and Init, so it sets nothing that depends on a carrier, a
// document or a size.
void CGLTray::SetTrayDefaults() {
    SetCarForm(kFormCar);
    SetUniformScale(1.0f);
    m_fBoxXPosition = 0.0f, m_fBoxYPosition = 0.8f, m_fBoxZPosition = 0.0f;
    m_fPutTime = 1.0f;
    m_nTransferring = 0;
    m_fTransferTime = 0.0f;
    m_fLoadRateZ = 0.0f;
}

// Null both for a tray without a parent and for one on some other carrier; callers must test it.
CGLCompactSorter* CGLTray::CarryingSorter() { return DynamicDownCast<CGLCompactSorter>(m_pParent); }

// ---- Hold, speed and step ------------------------------------------------------------------------

float CGLTray::SetParentRotationZ(float degrees) {
    const float old = m_fParentRotationZ;
    m_fParentRotationZ = degrees;
    return old;
}

float CGLTray::SetParentRotationY(float degrees) {
    const float old = m_fParentRotationY;
    m_fParentRotationY = degrees;
    return old;
}

float CGLTray::SetParentRotationX(float degrees) {
    const float old = m_fParentRotationX;
    m_fParentRotationX = degrees;
    return old;
}

// The returned old flag tells the caller whether the tray was already held before this call; the
// hold is set either way.
int CGLTray::TestAndHoldPosition() {
    const int old = m_bHoldPosition;
    m_bHoldPosition = 1;
    return old;
}

// Returns nonzero when the tray is grouped. A held tray that is not grouped returns 0 although it
// did not move, so 0 does not prove a move. A grouped tray also loses its hold here.
int CGLTray::MoveBy(float dx, float dy, float dz) {
    if (m_bGrouped || m_bHoldPosition) {
        m_bHoldPosition = 0;
        return m_bGrouped;
    }
    m_fPositionX += dx;
    m_fPositionY += dy;
    m_fPositionZ += dz;
    return 0;
}

// Uses up a hold as MoveBy does, but does not look at grouping. The height is left alone.
void CGLTray::SetXZ(float x, float z) {
    if (m_bHoldPosition) {
        m_bHoldPosition = 0;
        return;
    }
    m_fPositionX = x;
    m_fPositionZ = z;
}

// m_fSpeed itself is kept while the tray is off or stopped, so the same speed is back once it runs
// again.
float CGLTray::GetSpeed() {
    if (!m_bPower || m_bStopped) return 0.0f;
    return m_fSpeed;
}

// Calls the step of CGLElement directly, not that of CGLCar. Returns 0 when that step refuses or
// the power is off, otherwise 1, whether or not a load was dropped.
BOOL CGLTray::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    if (!CGLElement::UpdateStep(dt, logFlag, source) || !m_bPower) return 0;
    CGLCompactSorter* sorter = CarryingSorter();
    if (!sorter || !m_pLoad) {
        // Nothing to put down until a load or a new carrier wakes the tray.
        FallAsleep();
        return 1;
    }
    CGLElement* load = m_pLoad;
    CGLElement* target = sorter->ChooseDischargeTarget(dt, this, load);
    // The order of the tests matters: AcceptLoad hands the load over, so it comes last. The length
    // must be strictly smaller: a load of 0.3 does not go into a space of 0.3. If any test fails,
    // m_pLoad stays set and the next step tries again.
    if (target && load->GetLength() < target->GetEntrySpace(this, load) && target->AcceptLoad(load)) m_pLoad = nullptr;
    return 1;
}

// Clears m_pLoad when the load goes away, so that later steps, drawing and the destructor do not
// use a stale pointer.
void CGLTray::RemoveReference(CGLElement* element) {
    if (element && element == m_pLoad) m_pLoad = nullptr;
    CGLElement::RemoveReference(element);
}

// ---- Record --------------------------------------------------------------------------------------

void CGLTray::Serialize(CArchive& ar) {
    CGLCar::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_fParentRotationX << m_fParentRotationY << m_fParentRotationZ << int32_t(m_bHoldPosition ? 1 : 0);
    } else {
        int32_t hold = 0;
        ar >> m_fParentRotationX >> m_fParentRotationY >> m_fParentRotationZ >> hold;
        m_bHoldPosition = hold != 0;
    }
    SetDocument(RecordDocument(ar));
}

// ---- Parameters ----------------------------------------------------------------------------------

void CGLTray::BuildParameterList(CPtrList* list) {
    using C = CGLTray;
    CGLCar::BuildParameterList(list);
    // Appended behind the car's entries: a query for "Speed" answers the car's.
    list->AddTail(new CGLElementParamSpeedProperty("Speed", &CGLElement::GetSpeed, &CGLElement::SetSpeed));
    list->AddTail(new CGLElementParamSpeedProperty("PuttingSpeed", &C::GetPuttingSpeed, &C::SetPuttingSpeed));
    list->AddTail(new CGLElementParamStringProperty("BarCode", &CGLElement::GetBarcode, &CGLElement::SetBarcode));
}

int CGLTray::EditProperties() {
    WakeUp();
    return OpenElementSheet(this, "Path Object Parameters", "PathObject", [this](CParameterSheetBuilder& b) {
        // Refreshed at each opening, so the row starts from the current putting speed.
        m_fShownPuttingSpeed = m_fLoadRateZ;
        b.ShowSwitch();
        b.SetSpeed1(11529, "IDS_SPEED", &m_fSpeed, kSpeedUnit);
        b.SetSpeed2(12231, "IDS_PUTTING_SPEED", &m_fShownPuttingSpeed, kSpeedUnit);
        b.SetParameter9(11487, "IDS_DESTINATION", &m_strDestination);
        b.SetDimension1(11448, "IDS_LENGTH", &m_fLength, kLengthUnit, 0);
        b.SetDimension2(11449, "IDS_HEIGHT", &m_fHeight, kLengthUnit, 0);
        b.SetDimension3(11450, "IDS_WIDTH", &m_fWidth, kLengthUnit, 0);
        b.SetColor1(11586, "IDS_COLOR1");
        b.SetColor2(11587, "IDS_COLOR2");
        b.SetColor3(11588, "IDS_COLOR3");
    });
}

// Returns 1 even when the chosen file could not be read.
int CGLTray::ApplyProperties() {
    if (m_pPropertySheet && m_pPropertySheet->m_generalPage.Is3DFileChosen()) {
        CGeneralDialogPage1& page = m_pPropertySheet->m_generalPage;
        // A file that cannot be read leaves the tray its own shape rather than an empty model.
        auto* model = new CBmfGraphic;
        if (!model->ReadFile(page.m_str3DFile)) {
            delete model;
            model = nullptr;
        }
        // Receives either a model that was read completely or null, as a failed one has been
        // deleted above.
        SetBmfModel(model);
        page.Set3DFileState(0);
    } else {
        SetBmfModel(nullptr);
    }
    return 1;
}

// ---- Drawing -------------------------------------------------------------------------------------

void CGLTray::Draw(DrawingView* view, int showAll, int solid) {
    // A hidden tray is still drawn in the selection pass.
    if (!m_bVisible && !IsSelectionPass()) return;
    glPushMatrix();
    glTranslatef(m_fPositionX, m_fPositionY, m_fPositionZ);
    int drawChildren = 1, drawBody = 1;
    // Both flags start at 1 and are passed by address, so the container drawing can switch off the
    // part below.
    DrawViaContainer(this, view, showAll, solid, &drawChildren, &drawBody);
    if (drawBody || drawChildren) {
        glLoadName(GLuint(m_nNumber));
        // Level on a sloping sorter piece: turned back by the piece's slope about the centre.
        glTranslatef(0.0f, m_fHeight / 2.0f, 0.0f);
        glRotatef(-m_fParentRotationZ, 0.0f, 0.0f, 1.0f);
        // OpenGL applies the last transform first: down by the height, turned, then up by half of
        // it. For a level tray 0.04 high the net shift is 0.02 - 0.04 = -0.02, so the body spans
        // 0.02 below to 0.02 above its position.
        glTranslatef(0.0f, -m_fHeight, 0.0f);
        DrawTrayBody(view, showAll, solid);
    }
    glPopMatrix();
}

void CGLTray::DrawTrayBody(DrawingView* view, int showAll, int solid) {
    if (CBmfGraphic* model = GetBmfModel()) {
        glPushMatrix();
        // The quarter turn is popped before the load is drawn, so it affects the model alone.
        glRotatef(-90.0f, 0.0f, 1.0f, 0.0f);
        model->Draw(IsSelected());
        glPopMatrix();
        DrawLoadShifted(m_pLoad, m_fBoxXPosition, m_fBoxYPosition, m_fBoxZPosition, view, showAll, solid);
        return;
    }
    SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
    ApplySelectionColor();
    // The boxes stand centred on x and z with their base at y = 0; the plate rests on the body
    // and the load on the plate.
    DrawFloorBox(m_fLength, m_fHeight, m_fWidth, solid);
    if (solid) {
        // A wedge before and after the body over the middle third of the width, as on a car.
        const float end = m_fLength / 8.0f, third = m_fWidth / 3.0f;
        glPushMatrix();
        glTranslatef(-m_fLength / 2.0f, 0.0f, -third / 2.0f);
        DrawWedgeMirrored(end, m_fHeight, third, solid);
        // Relative to the first shift: at length 0.192 it goes from x = -0.096 to +0.096, and the
        // sideways centring still holds.
        glTranslatef(m_fLength, 0.0f, 0.0f);
        DrawWedge(end, m_fHeight, third, solid);
        glPopMatrix();
    }
    SetGLColor(m_fColor2R, m_fColor2G, m_fColor2B);
    glPushMatrix();
    glTranslatef(0.0f, m_fHeight, 0.0f);
    // At the default size the plate is about 0.16 long, 0.277 wide and 0.004 thick.
    DrawFloorBox(0.8333f * m_fLength, 0.1f * m_fHeight, 0.8333f * m_fWidth, solid);
    glPopMatrix();
    if (m_pLoad) {
        glPushMatrix();
        // Top of the plate: body height plus a tenth, so 0.04 + 0.004 = 0.044.
        glTranslatef(0.0f, 1.1f * m_fHeight, 0.0f);
        m_pLoad->Draw(view, showAll, solid);
        glPopMatrix();
    }
}
