/*
 * Passes conveyor loads straight on to the next device and, while a drawing is switched on, gives
 * them the part's size, drawing and placement on the way. GetEntrySpace and AcceptLoad both resize
 * the load before asking the next device, so that the two judge it by the same length;
 * GetEntrySpace then puts the sizes back, AcceptLoad only when the load is refused.
 * ApplyProperties reads and measures a chosen drawing, and the extents it stores travel to later
 * loads with the offsets and rotations. Loads refer to the translater's own drawing objects, so
 * the destructor withdraws these from the document first.
 */
#include "devices/general/GLDXFTranslater.h"

#include <cstdint>

#include "core/CommonParameters.h"
#include "core/ElementContextMenus.h"
#include "core/ElementDrawHelpers.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/EventLog.h"
#include "fw/Archive.h"
#include "fw/ui/UiHost.h"
#include "gfx/DXFDataEntry.h"
#include "gfx/DXFFileEntry.h"
#include "propsheet/DxfFileRow.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"
#include "text/LogText.h"

KX_IMPLEMENT_SERIAL(CGLDXFTranslater, CGLElement, VERSIONABLE_SCHEMA | 1)

namespace {

// Unit argument of the sheet rows: sizes and offsets pass kLengthUnit, rotations kNoUnit.
enum : int { kNoUnit = 0, kLengthUnit = 1 };

// A load's three sizes, kept to be given back.
struct LoadSize {
    // The struct is filled by position as length, width, height, and swapped floats would compile
    // unnoticed. The profile keys and sheet rows below run length, height, width instead.
    float length, width, height;
    static LoadSize Of(CGLElement* load) { return {load->GetLength(), load->GetWidth(), load->GetHeight()}; }
    void ApplyTo(CGLElement* load) const {
        load->SetLength(length);
        load->SetWidth(width);
        load->SetHeight(height);
    }
};

// The nine placement values of an element's drawing: extents, offsets, rotations.
struct DrawingPlacement {
    // Indices 0 to 2 hold the extents, 3 to 5 the offsets x, y, z and 6 to 8 the rotations x, y,
    // z. Of and ApplyTo have to keep the same order.
    float values[9];
    static DrawingPlacement Of(CGLElement* e) {
        return {{e->GetDrawValue1(), e->GetDrawValue2(), e->GetDrawValue3(), e->GetModelOffsetX(), e->GetModelOffsetY(),
                 e->GetModelOffsetZ(), e->GetModelRotX(), e->GetModelRotY(), e->GetModelRotZ()}};
    }
    void ApplyTo(CGLElement* e) const {
        e->SetDrawValue1(values[0]);
        e->SetDrawValue2(values[1]);
        e->SetDrawValue3(values[2]);
        e->SetModelOffsetX(values[3]);
        e->SetModelOffsetY(values[4]);
        e->SetModelOffsetZ(values[5]);
        e->SetModelRotX(values[6]);
        e->SetModelRotY(values[7]);
        e->SetModelRotZ(values[8]);
    }
};

}  // namespace

CGLDXFTranslater::CGLDXFTranslater() {
    // Both entries exist from construction on, so ApplyProperties can dereference m_pDxfData
    // without a test.
    m_pDxfData = new CDXFDataEntry;
    m_pDxfDrawing = new CDXFFileEntry;
    CGLDXFTranslater::Init();
}

CGLDXFTranslater::~CGLDXFTranslater() {
    // Done even while the document is closing. The return below then comes before the group and
    // the parent are touched, so nothing here relies on their still existing. Without a document
    // the references are removed all the same.
    if (m_pDocument) m_pDocument->UnregisterDxfDrawing(m_pDxfData, m_pDxfDrawing);
    if (m_pDocument && m_pDocument->IsClosing()) return;
    if (m_bGrouped && m_pGroup) m_pGroup->RemoveReference(this);
    if (m_pParent) m_pParent->RemoveReference(this);
}

int CGLDXFTranslater::Init() {
    // These three are the station's own size; the part size given to loads is set separately
    // below, as a cube of 0.5.
    m_fLength = 0.4f;
    m_fWidth = 1.4f;
    m_fHeight = 2.0f;
    SetColor1(0.6f, 0.4f, 0.2f);
    m_nTranslaterVersion = 1;
    m_fPartLength = m_fPartWidth = m_fPartHeight = 0.5f;
    // Runs last so that stored defaults replace the values above; with Ctrl held the built-in ones
    // stay.
    if (!GetUiHost().IsCtrlHeld()) SyncDefaultParameters(0);
    return 0;
}

// Decides whether a passing load is changed at all: with the drawing off, GetEntrySpace and
// AcceptLoad leave its size and look alone.
bool CGLDXFTranslater::IsDrawingOn() const { return m_pDxfData && m_pDxfData->HasDrawing(); }

// ---- The record ------------------------------------------------------------------------------------

void CGLDXFTranslater::Serialize(CArchive& ar) {
    CGLElement::Serialize(ar);
    if (ar.IsStoring()) {
        ar << int32_t(m_nTranslaterVersion) << m_fPartLength << m_fPartWidth << m_fPartHeight;
        return;
    }
    // The version is read to keep the stream in step, and m_nTranslaterVersion is not overwritten
    // by it. The three floats have to follow in the order they are stored: length, width, height.
    int32_t version = 0;
    ar >> version >> m_fPartLength >> m_fPartWidth >> m_fPartHeight;
    m_pDocument = DynamicDownCast<CKorvexDoc>(ar.m_pDocument);
    if (m_pDocument && m_pDocument->GetFileVersion() < 20) m_pDocument->RegisterDxfDrawing(m_pDxfData, m_pDxfDrawing);
}

// ---- Parameter lists and defaults --------------------------------------------------------------------

void CGLDXFTranslater::BuildParameterList(CPtrList* list) {
    CGLElement::BuildParameterList(list);
    RemoveColor2Parameters(list);
    RemoveColor3Parameters(list);
    RemoveFormParameter(list);
}

void CGLDXFTranslater::BuildGroupedParameterList(CPtrList* list) {
    using T = CGLDXFTranslater;
    AddCommonParameters(list);
    // Has to follow AddCommonParameters, which puts in the entries that are taken out here.
    for (const char* name : {"Speed", "BarCode", "Form", "Color2", "Color3"}) RemoveParameter(list, name);
    CPtrList* part = AddGroupParameter(list, "Part")->GetMembers();
    AddLengthParameter(part, "Length", &T::GetPartLength, &T::SetPartLength);
    AddLengthParameter(part, "Height", &T::GetPartHeight, &T::SetPartHeight);
    AddLengthParameter(part, "Width", &T::GetPartWidth, &T::SetPartWidth);
}

float CGLDXFTranslater::ParseDefaultValue(CString text) { return float(ParseProfileNumber(text)); }

CString CGLDXFTranslater::FormatDefaultValue(float value) { return FormatProfileFloat(value); }

void CGLDXFTranslater::SyncDefaultParameters(int write) {
    const CString section = kTypeText;
    // Only one of the two callbacks fits a call, depending on write. Both go through virtual
    // methods, so a derived class can change the keys; during construction the versions of this
    // class run.
    SyncDefaultSection(
        write, [&](const CString& path) { WriteDefaults(section, path); },
        [&](const CString& path) { ReadDefaults(section, path); });
}

namespace {

// The keys both directions share, in their order; the vertical axis is the model's y.
void SyncTranslaterKeys(const ProfileTarget& t, CGLDXFTranslater* e) {
    using T = CGLDXFTranslater;
    ProfileSyncFloat(t, "Length", e, &T::GetLength, &T::SetLength);
    ProfileSyncFloat(t, "Height", e, &T::GetHeight, &T::SetHeight);
    ProfileSyncFloat(t, "Width", e, &T::GetWidth, &T::SetWidth);
    ProfileSyncFloat(t, "PartLength", e, &T::GetPartLength, &T::SetPartLength);
    ProfileSyncFloat(t, "PartHeight", e, &T::GetPartHeight, &T::SetPartHeight);
    ProfileSyncFloat(t, "PartWidth", e, &T::GetPartWidth, &T::SetPartWidth);
    // These keys use the model's axes, the sheet uses the user's. An offset of 0.3 entered in the
    // sheet's Y row is held in the model's z and so is written under DXFOffsetZ.
    ProfileSyncFloat(t, "DXFOffsetX", e, &T::GetModelOffsetX, &T::SetModelOffsetX);
    ProfileSyncFloat(t, "DXFOffsetZ", e, &T::GetModelOffsetZ, &T::SetModelOffsetZ);
    ProfileSyncFloat(t, "DXFOffsetY", e, &T::GetModelOffsetY, &T::SetModelOffsetY);
    ProfileSyncFloat(t, "DXFRotationX", e, &T::GetModelRotX, &T::SetModelRotX);
    ProfileSyncFloat(t, "DXFRotationZ", e, &T::GetModelRotZ, &T::SetModelRotZ);
    ProfileSyncFloat(t, "DXFRotationY", e, &T::GetModelRotY, &T::SetModelRotY);
}

}  // namespace

void CGLDXFTranslater::WriteDefaults(CString section, CString path) {
    const ProfileTarget t{section, path, true};
    using T = CGLDXFTranslater;
    SyncTranslaterKeys(t, this);
    // The drawing's own size is written for the planner to see; it is never read back.
    ProfileSyncFloat(t, "OriginalLength", this, &T::GetDrawValue1, &T::SetDrawValue1);
    // Draw value 3 is the height and 2 the width, as ApplyProperties stores them, so the numbers
    // do not follow the order of the keys.
    ProfileSyncFloat(t, "OriginalHeight", this, &T::GetDrawValue3, &T::SetDrawValue3);
    ProfileSyncFloat(t, "OriginalWidth", this, &T::GetDrawValue2, &T::SetDrawValue2);
    ProfileSyncColor1(t, this);
}

void CGLDXFTranslater::ReadDefaults(CString section, CString path) {
    const ProfileTarget t{section, path, false};
    SyncTranslaterKeys(t, this);
    ProfileSyncColor1(t, this);
}

// ---- Passing loads ---------------------------------------------------------------------------------

float CGLDXFTranslater::GetEntrySpace(CGLElement* sender, CGLElement* load) {
    if (!load || !m_bPower || !m_pNextDevice) return 0.0f;
    // With the drawing off the load arrives as it is, so no sizes need to be saved or put back.
    if (!IsDrawingOn()) return m_pNextDevice->GetEntrySpace(sender, load);
    // The next device is asked about the load as it will arrive: with the part size.
    const LoadSize own = LoadSize::Of(load);
    // The load itself is resized for the length of the question. A load 0.8 long with a part
    // length of 0.5 is measured as 0.5 and is 0.8 again on return, so no return may be placed
    // between the two ApplyTo calls.
    LoadSize{m_fPartLength, m_fPartWidth, m_fPartHeight}.ApplyTo(load);
    const float space = m_pNextDevice->GetEntrySpace(sender, load);
    own.ApplyTo(load);
    return space;
}

BOOL CGLDXFTranslater::AcceptLoad(CGLElement* load) {
    if (!load || !m_bPower || !m_pNextDevice) return 0;
    const bool on = IsDrawingOn();
    const LoadSize own = LoadSize::Of(load);
    if (on) LoadSize{m_fPartLength, m_fPartWidth, m_fPartHeight}.ApplyTo(load);
    const float space = m_pNextDevice->GetEntrySpace(this, load);
    // The length is already the part's when the drawing is on. With a part length of 0.5 the space
    // has to exceed 0.25; exactly 0.25 is refused. Only the sizes have been changed so far, so
    // only they are put back.
    if (load->GetLength() / 2.0f >= space) {
        if (on) own.ApplyTo(load);
        return 0;
    }
    if (m_pDocument)
        m_pDocument->LogElementEvent(EVENT_LEVEL_INFO, EVENT_ARRIVE, this, LogTextArrivedAtHere(load->GetName()));
    // Taken before the swap below, since a refusal by the next device needs the load's earlier
    // placement and drawing state.
    const DrawingPlacement ownPlacement = DrawingPlacement::Of(load);
    // False when the load already shows this translater's drawing, for instance after passing it
    // before. A refusal must then leave that drawing on the load.
    const bool hadOwnDrawing = load->GetDxfData() != m_pDxfData;
    if (on) {
        load->SwapTexture(m_pDxfDrawing, m_pDxfData);
        DrawingPlacement::Of(this).ApplyTo(load);
        load->SetDisplayList(1);
    }
    // The next device can still refuse although its space was sufficient, for reasons of its own.
    // The load is changed beforehand so that the device receives it in its final form.
    if (m_pNextDevice->AcceptLoad(load)) return 1;
    // Refused after all: the load goes on as it came, with its own sizes and drawing.
    if (on) {
        own.ApplyTo(load);
        // Restores only what this call swapped in: the load had another drawing before and still
        // shows this one now.
        if (hadOwnDrawing && load->GetDxfData() == m_pDxfData) load->RestoreTexture();
        // Comes after RestoreTexture so that the saved placement is what the load ends up with.
        ownPlacement.ApplyTo(load);
        load->SetDisplayList(1);
    }
    return 0;
}

// ---- Drawing, sheet and menu ---------------------------------------------------------------------------

void CGLDXFTranslater::Draw(DrawingView* view, int showAll, int solid) { DrawGateElement(this, view, showAll, solid); }

int CGLDXFTranslater::EditProperties() {
    return OpenElementSheet(this, kTypeText, kTypeText, [this](CParameterSheetBuilder& b) {
        b.ShowSwitch();
        b.ShowDXFFile();
        // Despite their string names, these three rows edit the station's own size. The size given
        // to the loads is in the IDS_DXFPART rows that follow.
        b.SetDimension1(11480, "IDS_PART_LENGTH", &m_fLength, kLengthUnit, 0);
        b.SetDimension2(11481, "IDS_PART_HEIGHT", &m_fHeight, kLengthUnit, 0);
        b.SetDimension3(11482, "IDS_PART_WIDTH", &m_fWidth, kLengthUnit, 0);
        b.SetDimension5(11875, "IDS_DXFPART_LENGTH", &m_fPartLength, kLengthUnit, 0);
        b.SetDimension6(11877, "IDS_DXFPART_HEIGHT", &m_fPartHeight, kLengthUnit, 0);
        b.SetDimension7(11876, "IDS_DXFPART_WIDTH", &m_fPartWidth, kLengthUnit, 0);
        // The rows follow the user's axes, Z up: Y is the model's z and Z its vertical y.
        b.SetDimension8(11878, "IDS_DXFPART_X_OFFSET", &m_fModelOffsetX, kLengthUnit, 0);
        b.SetDimension9(11879, "IDS_DXFPART_Y_OFFSET", &m_fModelOffsetZ, kLengthUnit, 0);
        b.SetDimension10(11880, "IDS_DXFPART_Z_OFFSET", &m_fModelOffsetY, kLengthUnit, 0);
        b.SetDimension11(11881, "IDS_DXFPART_X_ROTATION", &m_fModelRotX, kNoUnit, 0);
        b.SetDimension12(11882, "IDS_DXFPART_Y_ROTATION", &m_fModelRotZ, kNoUnit, 0);
        b.SetDimension13(11883, "IDS_DXFPART_Z_ROTATION", &m_fModelRotY, kNoUnit, 0);
        b.SetDimension14(11872, "IDS_DXF_LENGTH", &m_fModelSizeX, kLengthUnit, 0);
        // In the model size the height is z and the width y, unlike the offsets above, where y is
        // vertical.
        b.SetDimension15(11874, "IDS_DXF_HEIGHT", &m_fModelSizeZ, kLengthUnit, 0);
        b.SetDimension16(11873, "IDS_DXF_WIDTH", &m_fModelSizeY, kLengthUnit, 0);
        b.SetColor1(11540, "IDS_MAIN_COLOR");
        b.SetFormCheck2(11465, "IDS_VISIBLE", &m_bVisible);
    });
}

int CGLDXFTranslater::ApplyProperties() {
    m_bModified = 1;
    // With an open sheet the file row on its general page is followed; without one the element's
    // own drawing settings are applied.
    const bool read = m_pPropertySheet ? ApplyDXFFileRow(this, *m_pDxfData, m_pPropertySheet->m_generalPage)
                                       : ApplyDXFDrawing(this, *m_pDxfData);
    // When nothing was read, the earlier extents stay and the loads are not refreshed.
    if (read) {
        float length = 0.0f, width = 0.0f, height = 0.0f;
        ComputeDXFExtents(m_pDxfData, &length, &width, &height);
        SetDrawValue1(length);
        SetDrawValue2(width);
        SetDrawValue3(height);
        // Comes after the new extents are stored, so that a refresh never runs against the old
        // measurements.
        if (m_pDocument) m_pDocument->RefreshDxfUsers(m_pDxfDrawing);
    }
    return 1;
}

void CGLDXFTranslater::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) {
    ShowElementContextMenu(kPartSourcePopup);
}
