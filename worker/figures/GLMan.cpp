/*
 * Carries one load at a time to the next device as a timed round trip, with the hold time as clock
 * and m_nManState as phase. AcceptLoad starts the trip from idle; UpdateStep counts to half the
 * cycle, offers the load until the next device takes it, counts the way back and puts the empty
 * man to sleep. RemoveReference breaks the trip off when the load disappears. The man owns an
 * optional 3DS model, which is either loaded from a chosen file or read with the record. Record,
 * default profile, parameter list and property sheet each name their fields separately, so a new
 * field must be added to each one that should keep it.
 */
#include "worker/figures/GLMan.h"

#include <cstdint>
#include <cstdlib>

#include "core/CommonParameters.h"
#include "core/ElementContextMenus.h"
#include "core/GL3DSGraphic.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/EventLog.h"
#include "devices/loads/RecordLayout.h"
#include "devices/stations/RobotHeldLoad.h"
#include "fw/Archive.h"
#include "fw/ArchiveReads.h"
#include "fw/ui/StringTable.h"
#include "fw/ui/UiHost.h"
#include "gfx/DXFDataEntry.h"
#include "propsheet/DxfFileRow.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"
#include "text/LogText.h"

// The field list in Serialize is steered by the version number inside the record, not by this
// schema number.
KX_IMPLEMENT_SERIAL(CGLMan, CGLElement, VERSIONABLE_SCHEMA | 1)

namespace {

enum : int { kNoUnit = 0, kLengthUnit = 1 };
// The walking man's pop-up of the element context menus.
constexpr int kManPopup = 200;

// EditProperties repeats these ids and key names when it labels the sheet, so a change here must
// be made there too.
const StringTableEntry kManSheetStrings[] = {
    {11538, "IDS_CYCLE_TIME", "往返时间"},
    {11539, "IDS_SCALE", "尺度比例"},
    {11547, "IDS_PATH_LENGTH", "经路长"},
    {11548, "IDS_BOX_X_POSN", "货箱位置X"},
    {11549, "IDS_BOX_Y_POSN", "货箱位置Y"},
    {11550, "IDS_BOX_Z_POSN", "货箱位置Z"},
    {11540, "IDS_MAIN_COLOR", "基本颜色"},
    {11541, "IDS_2ND_COLOR", "第2色"},
    {11551, "IDS_3RD_COLOR", "第3色"},
    {11455, "IDS_SIMPLE", "简易"},
    {11553, "IDS_FORKLIFT", "叉车"},
    {11721, "IDS_REACHFORK", "厂内叉车"},
    {11722, "IDS_PALLETFORK", "托盘叉车"},
    {11552, "IDS_GRAPHIC", "图像"},
    {11465, "IDS_VISIBLE", "显示"},
};
const StringTableRegistrar kManSheetStringsRegistrar(kManSheetStrings,
                                                     sizeof(kManSheetStrings) / sizeof(kManSheetStrings[0]));

} // namespace

CGLMan::CGLMan() {
    // Init deletes m_pModel, so the pointer has to be null before this first call. It also has to
    // run before the stored defaults are read, or it would overwrite them. Holding Ctrl during
    // creation keeps the built-in values.
    CGLMan::Init();
    if (!GetUiHost().IsCtrlHeld()) SyncDefaultParameters(FALSE);
}

CGLMan::~CGLMan() {
    delete m_pModel;
    // Cleared before the load is released, so nothing called from there can reach the deleted
    // model.
    m_pModel = nullptr;
    // The carried load leaves with the man, unless the whole document is closing.
    ReleaseRobotOnDelete(this, m_pDocument);
}

// Also used to reset a man already in use and to prepare one for an older record. It does not
// touch the form or the carried load.
int CGLMan::Init() {
    WakeUp();
    m_nDataVersion = kDataVersion;
    m_nManState = kIdle;
    SetUniformScale(1.0f);
    m_fBoxX = m_fBoxY = m_fBoxZ = 0.0f;
    m_fLength = 1.3f, m_fWidth = 1.2f, m_fHeight = 0.3f;
    m_fRotationX = 0.0f, m_fRotationY = -90.0f, m_fRotationZ = 0.0f;
    m_fWalkX = m_fWalkY = m_fWalkZ = 0.0f;
    m_fHeading = 0.0f;
    SetHoldTime(0.0f);
    // With 4 seconds the man reaches the next device at 2 and, if the load is taken at once, is
    // idle again just after 4.
    SetCycleTime(4.0f);
    m_fColor1R = 0.5f, m_fColor1G = 0.9f, m_fColor1B = 1.0f;
    m_fColor2R = 0.7f, m_fColor2G = 0.5f, m_fColor2B = 0.5f;
    m_fColor3R = 0.2f, m_fColor3G = 0.3f, m_fColor3B = 0.3f;
    m_strModelFile = "man.3ds";
    delete m_pModel;
    m_pModel = nullptr;
    m_fModelScaleX = m_fModelScaleY = m_fModelScaleZ = 1.0f;
    m_fModelOffsetX = m_fModelOffsetY = m_fModelOffsetZ = 0.0f;
    m_fModelRotX = m_fModelRotY = m_fModelRotZ = 0.0f;
    m_bUseModel = 0;
    return 0;
}

// ---- Loads ---------------------------------------------------------------------------------------

float CGLMan::GetEntrySpace(CGLElement* /*sender*/, CGLElement* /*load*/) {
    // The room is a yes or no in the shape of a length. Under the strict length test that
    // UpdateStep uses, 10.0 lets in a load of 9.9 but not one of 10.0, and 0.0 refuses every load
    // of positive length.
    return m_nManState == kIdle && !m_pLoad && !IsPowerOff() ? 10.0f : 0.0f;
}

BOOL CGLMan::AcceptLoad(CGLElement* load) {
    // A refusal changes nothing, so the sender keeps the load and can offer it again. After a 1
    // the load belongs to this man, and the sender has to drop its pointer.
    if (!load || m_pLoad || IsPowerOff() || m_nManState != kIdle) return 0;
    WakeUp();
    if (m_pDocument && m_pDocument->WantsEvent(EVENT_ARRIVE))
        m_pDocument->LogElementEvent(EVENT_LEVEL_INFO, EVENT_ARRIVE, this, LogTextArrivedAtHere(load->GetName()));
    m_pLoad = load;
    // The parent is the man from here on, and position zero puts the load at his origin.
    load->SetParent(this);
    load->SetStatusValue(0);
    load->SetPosition(0.0f, 0.0f, 0.0f);
    // The clock is not reset here. UpdateStep, Init and RemoveReference each set it to 0 when they
    // make the man idle, and this start relies on that.
    m_nManState = kWalkingOut;
    return 1;
}

BOOL CGLMan::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    if (!CGLElement::UpdateStep(dt, logFlag, source)) return 0;
    const float cycle = GetCycleTime();
    float t = GetHoldTime();
    // With a cycle of 4 and steps of 0.5 the clock reaches 2.0 at the fourth step and the man is
    // waiting. The clock then stands still, so a long wait does not shorten the way back.
    if (m_pLoad && m_nManState == kWalkingOut) {
        if (cycle / 2.0f >= t) t += dt;
        if (t >= cycle / 2.0f) m_nManState = kWaiting;
    }
    if (m_nManState == kWaiting && m_pLoad && m_pNextDevice) {
        // A refused load is offered again at the next step, without a time-out.
        const float room = m_pNextDevice->GetEntrySpace(this, m_pLoad);
        // The load must be strictly shorter than the room. m_pLoad is cleared only after the next
        // device has accepted, so a refused load stays with the man and his state stays at
        // waiting.
        if (m_pLoad->GetLength() < room && m_pNextDevice->AcceptLoad(m_pLoad)) {
            m_pLoad = nullptr;
            m_nManState = kWalkingBack;
        }
    }
    // Reached in the same step as a successful hand-over, so the way back starts at once. The end
    // test is strict: with a cycle of 4 and steps of 0.5 he is still walking at 4.0 and becomes
    // idle at 4.5, with the clock back at 0.
    if (!m_pLoad && m_nManState == kWalkingBack) {
        if (t <= cycle) t += dt;
        if (t > cycle) {
            t = 0.0f;
            m_nManState = kIdle;
        }
    }
    // Stored before falling asleep, since t is only a local copy and the next trip starts from the
    // stored value.
    SetHoldTime(t);
    // Idle and empty, the man waits for a load; handing him one wakes him.
    if (m_nManState == kIdle && !m_pLoad) FallAsleep();
    return 1;
}

// When the carried load is taken out of the model, the trip ends on the spot: no way back, clock
// at 0, state idle. The load itself is not deleted here. The base class is called for every
// element, so that it can drop its own references.
void CGLMan::RemoveReference(CGLElement* element) {
    if (element && element == m_pLoad) {
        WakeUp();
        m_pLoad = nullptr;
        SetHoldTime(0.0f);
        m_nManState = kIdle;
    }
    CGLElement::RemoveReference(element);
}

// ---- The figure model ----------------------------------------------------------------------------

int CGLMan::OnDataFilesSelected(int argc, char** argv) {
    // Exactly one file is used. Any other count leaves the present model alone and returns argc -
    // 1: 1 for two files, -1 for none.
    if (argc != 1 || !argv || !argv[0]) return argc - 1;
    delete m_pModel;
    m_pModel = new CGL3DSGraphic(m_fModelOffsetX, m_fModelOffsetY, m_fModelOffsetZ, GetName(), 0, m_pDocument);
    m_pModel->SetHeldAsFigure(1);
    m_pModel->SetParent(this);
    m_pModel->LoadFile(argv[0]);
    // The man's own factors stay as entered, and the model gets them times 0.001: a factor of 1.0
    // becomes 0.001. Code that sets the model's scale elsewhere has to apply the same factor.
    m_pModel->SetScale(m_fModelScaleX * 0.001f, m_fModelScaleY * 0.001f, m_fModelScaleZ * 0.001f);
    m_pModel->SetRotation(m_fModelRotX, m_fModelRotY, m_fModelRotZ);
    m_strModelFile = argv[0];
    return 0;
}

// ---- Record --------------------------------------------------------------------------------------

void CGLMan::Serialize(CArchive& ar) {
    WakeUp();
    // The archive decides the layout for storing as well as for loading, so both routines must
    // stay able to do both.
    if (!UsesCurrentRecordLayout(ar)) {
        SerializeLegacy(ar);
        return;
    }
    CGLElement::Serialize(ar);
    float scale = GetUniformScale();
    if (ar.IsStoring()) {
        // Storing uses the current version whatever version was loaded. The order of the fields
        // below must match the reading part exactly, since the record has no field names.
        m_nDataVersion = kDataVersion;
        ar << int32_t(m_nDataVersion) << int32_t(m_nManState) << scale << m_fBoxX << m_fBoxY << m_fBoxZ
           << int32_t(m_nReserved1) << int32_t(m_nReserved2);
        ar << m_strModelFile;
        ar.WriteObject(m_pModel);
        ar << m_fModelScaleX << m_fModelScaleY << m_fModelScaleZ << m_fModelRotX << m_fModelRotY << m_fModelRotZ
           << m_fModelOffsetX << m_fModelOffsetY << m_fModelOffsetZ << int32_t(m_bUseModel);
        return;
    }
    // Each version reads only what it contains: up to 1 there is a form word, from 3 the two
    // reserved words, from 4 the model with its placement. A version 2 record has just state,
    // scale and box offset, and the other fields keep their values. A new field needs a higher
    // version and its own test here.
    const int version = ReadRecordInt(ar);
    m_nDataVersion = version;
    if (version <= 1) m_nForm = ReadRecordInt(ar);
    m_nManState = ReadRecordInt(ar);
    ar >> scale >> m_fBoxX >> m_fBoxY >> m_fBoxZ;
    SetUniformScale(scale);
    if (version >= 3) {
        m_nReserved1 = ReadRecordInt(ar);
        m_nReserved2 = ReadRecordInt(ar);
    }
    if (version >= 4) {
        m_strModelFile = ReadRecordText(ar);
        CObject* model = ar.ReadObject(RUNTIME_CLASS(CGL3DSGraphic));
        // The old model goes first and the pointer is null while ownership is checked. If the
        // archive reports that the object already has an owner, the exception leaves this man
        // without a model, and his destructor cannot delete someone else's.
        delete m_pModel;
        m_pModel = nullptr;
        if (model && !ar.ClaimObject(model)) CArchive::Throw(CArchiveException::badIndex, "3DS model owned twice");
        m_pModel = static_cast<CGL3DSGraphic*>(model);
        // A record without a model gives null. Otherwise the figure mark and the parent are set
        // again, as in OnDataFilesSelected.
        if (m_pModel) {
            m_pModel->SetHeldAsFigure(1);
            m_pModel->SetParent(this);
        }
        ar >> m_fModelScaleX >> m_fModelScaleY >> m_fModelScaleZ >> m_fModelRotX >> m_fModelRotY >> m_fModelRotZ >>
            m_fModelOffsetX >> m_fModelOffsetY >> m_fModelOffsetZ;
        m_bUseModel = ReadRecordInt(ar);
    }
    if (CKorvexDoc* document = RecordDocument(ar)) SetDocument(document);
}

// Older files: the element's record, then a version word (2), the form, the state, the scale and
// the box offset.
void CGLMan::SerializeLegacy(CArchive& ar) {
    // The older record lacks the model, its placement and the reserved words, so Init first gives
    // the man a known state. When storing, this reset must not happen, or it would wipe the values
    // about to be written.
    if (ar.IsLoading()) Init();
    CGLElement::Serialize(ar);
    float scale = GetUniformScale();
    if (ar.IsStoring()) {
        // Version 2 of this layout includes the form word, while version 2 in Serialize does not.
        // The two layouts cannot be read by each other's code.
        ar << int32_t(2) << int32_t(m_nForm) << int32_t(m_nManState) << scale << m_fBoxX << m_fBoxY << m_fBoxZ;
        return;
    }
    // The word has to be read to move the archive on, but its value is not used: this layout has
    // one fixed field list.
    ReadRecordInt(ar);  // the version word
    m_nForm = ReadRecordInt(ar);
    m_nManState = ReadRecordInt(ar);
    ar >> scale >> m_fBoxX >> m_fBoxY >> m_fBoxZ;
    SetUniformScale(scale);
    if (CKorvexDoc* document = RecordDocument(ar)) SetDocument(document);
}

// ---- Default parameters --------------------------------------------------------------------------

float CGLMan::ParseFloat(const char* text) { return float(std::atof(text)); }

CString CGLMan::FormatFloat(float value) { return FormatProfileFloat(value); }

// One key list serves both directions, and the last field of the target chooses: true writes,
// false reads. A key added here is therefore saved and restored under the same name.
void CGLMan::SyncDefaultKeys(const ProfileTarget& t) {
    using M = CGLMan;
    // The scale and form accessors are members of CGLElement, so the helpers get the man as a
    // pointer to that class.
    auto* e = static_cast<CGLElement*>(this);
    // The cycle time is kept in whole seconds.
    ProfileSyncTruncatedFloat(t, "Time", this, &M::GetCycleTime, &M::SetCycleTime);
    ProfileSyncFloat(t, "Scale", e, &CGLElement::GetUniformScale, &CGLElement::SetUniformScale);
    ProfileSyncFloat(t, "Length", this, &M::GetCourseLength, &M::SetCourseLength);
    ProfileSyncFloat(t, "BoxXPosn", this, &M::GetBoxX, &M::SetBoxX);
    ProfileSyncFloat(t, "BoxYPosn", this, &M::GetBoxY, &M::SetBoxY);
    ProfileSyncFloat(t, "BoxZPosn", this, &M::GetBoxZ, &M::SetBoxZ);
    ProfileSyncColor1(t, this);
    ProfileSyncColor2(t, this);
    ProfileSyncColor3(t, this);
    ProfileSyncOneBased(t, "Form_1", e, &CGLElement::GetForm, &CGLElement::SetForm);
}

void CGLMan::WriteDefaults(CString section, CString file) { SyncDefaultKeys({section, file, true}); }

void CGLMan::ReadDefaults(CString section, CString file) { SyncDefaultKeys({section, file, false}); }

void CGLMan::SyncDefaultParameters(int write) {
    // Both callbacks use the same section name, so values written are found again on reading; the
    // helper supplies only the file path.
    SyncDefaultSection(
        write, [this](const CString& path) { WriteDefaults(kDefaultsSection, path); },
        [this](const CString& path) { ReadDefaults(kDefaultsSection, path); });
}

// ---- Parameters, pop-up and sheet ----------------------------------------------------------------

void CGLMan::BuildParameterList(CPtrList* list) {
    using M = CGLMan;
    CGLElement::BuildParameterList(list);
    AddFloatParameter(list, "CycleTime ", &M::GetCycleTime, &M::SetCycleTime);
    AddFloatParameter(list, "Scale", &M::GetDrawingScale, &M::SetDrawingScale);
    AddFloatParameter(list, "CourseLength", &M::GetCourseLength, &M::SetCourseLength);
    AddFloatParameter(list, "BoxXPosn", &M::GetBoxX, &M::SetBoxX);
    AddFloatParameter(list, "BoxYPosn", &M::GetBoxY, &M::SetBoxY);
    AddFloatParameter(list, "BoxZPosn", &M::GetBoxZ, &M::SetBoxZ);
}

void CGLMan::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) { ShowElementContextMenu(kManPopup); }

int CGLMan::EditProperties() {
    WakeUp();
    // The sheet receives the addresses of the man's own fields, so he must outlive it. The builder
    // function also uses m_pPropertySheet, which therefore has to exist before the function is
    // called.
    return OpenElementSheet(this, "Man Parameters", "Man", [this](CParameterSheetBuilder& b) {
        b.ShowSwitch();
        b.SetSpeed1(11538, "IDS_CYCLE_TIME", &m_fFloatMember, kNoUnit);
        CGeneralDialogPage1& general = m_pPropertySheet->m_generalPage;
        general.m_strUnit1 = LoadUiString(kRobotSecondsText);
        general.m_bUnit1Shown = 1;
        b.ShowDXFFile();
        b.SetDimension1(11539, "IDS_SCALE", &m_fUniformScale, kNoUnit, 0);
        b.SetDimension2(11547, "IDS_PATH_LENGTH", &m_fLength, kLengthUnit, 0);
        b.SetDimension3(11548, "IDS_BOX_X_POSN", &m_fBoxX, kLengthUnit, 0);
        b.SetDimension4(11549, "IDS_BOX_Y_POSN", &m_fBoxY, kLengthUnit, 0);
        b.SetDimension5(11550, "IDS_BOX_Z_POSN", &m_fBoxZ, kLengthUnit, 0);
        b.SetColor1(11540, "IDS_MAIN_COLOR");
        b.SetColor2(11541, "IDS_2ND_COLOR");
        b.SetColor3(11551, "IDS_3RD_COLOR");
        b.SetForm1(&m_nForm);
        b.AddForm1Item(11455, "IDS_SIMPLE");
        b.AddForm1Item(11553, "IDS_FORKLIFT");
        b.AddForm1Item(11721, "IDS_REACHFORK");
        b.AddForm1Item(11722, "IDS_PALLETFORK");
        b.AddForm1Item(11552, "IDS_GRAPHIC");
        b.SetFormCheck2(11465, "IDS_VISIBLE", &m_bVisible);
    });
}

int CGLMan::ApplyProperties() {
    WakeUp();
    if (m_pPropertySheet) {
        // The DXF entry is created the first time it is needed and then kept for later calls.
        // Without a sheet this part is skipped, yet the man is still marked as modified.
        if (!m_pDxfData) m_pDxfData = new CDXFDataEntry;
        ApplyDXFFileRow(this, *m_pDxfData, m_pPropertySheet->m_generalPage);
    }
    m_bModified = 1;
    return 1;
}
