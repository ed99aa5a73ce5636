// The intelligent worker's record, class defaults, parameter lists, sheet, pop-up, undo snapshot,
// copy record, 3DS model, figures and the point where it holds its load.
#include <GL/gl.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "core/CarryPoints.h"
#include "core/CommonParameters.h"
#include "core/ElementContextMenus.h"
#include "core/ElementDrawHelpers.h"
#include "core/GL3DSGraphic.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "core/VehicleModels.h"
#include "core/WorkerFigure.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/RecordLayout.h"
#include "fw/Archive.h"
#include "fw/ui/StringTable.h"
#include "gfx/DXFDataEntry.h"
#include "core/Vect3f.h"
#include "propsheet/DxfFileRow.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"
#include "worker/figures/GLAnimateMan.h"
#include "worker/figures/GLAnimateMan2.h"
#include "worker/figures/GLAnimateMan2Links.h"

namespace {

// Unit codes that the sheet rows below pass along with each value: scales and rotations carry
// none, positions a length, the pick and deliver times a time.
enum : int { kNoUnit = 0, kLengthUnit = 1, kSpeedUnit = 2, kTimeUnit = 3 };
// Pop-up "intelligent man" of the element context menu.
constexpr int kIntelligentManPopup = 28;
// Lower limit that ApplyProperties puts on the pick and deliver times before it has the arm rates
// computed again.
constexpr float kShortestTime = 0.001f;
constexpr double kPi = 3.14159265358979323846;

const StringTableEntry kSheetStrings[] = {
    {11812, "IDS_3DS_FILE_INCLUDE", "3ds文件>>"},
    {11840, "IDS_SCALE_X_3DS", "尺度比例 X(3ds)"},
    {11841, "IDS_SCALE_Y_3DS", "尺度比例 Y(3ds)"},
    {11842, "IDS_SCALE_Z_3DS", "尺度比例 Z(3ds)"},
    {11813, "IDS_POSITION_X_3DS", "位置X(3ds)"},
    {11814, "IDS_POSITION_Y_3DS", "位置Y(3ds)"},
    {11815, "IDS_POSITION_Z_3DS", "位置Z(3ds)"},
    {11817, "IDS_ROTATE_X_3DS", "X旋转(3ds)"},
    {11818, "IDS_ROTATE_Y_3DS", "Y旋转(3ds)"},
    {11819, "IDS_ROTATE_Z_3DS", "Z旋转(3ds)"},
    {11553, "IDS_FORKLIFT", "叉车"},
    {11721, "IDS_REACH_FORKLIFT", "厂内叉车"},
    {11722, "IDS_PALLET_FORKLIFT", "托盘叉车"},
    {11843, "IDS_DRAW_3DS", "3ds描画"},
    {11592, "IDS_PICKTIME", "拿取时间"},
    {11593, "IDS_DELIVERTIME", "放置时间"},
    {12074, "IDS_NEXT_DEVICE_VARIABLE", "在“下一个设备”的选择里用的变量"},
    {12103, "IDS_BY_MOUSE_CONNECTION", "通过鼠标连接"},
    {12075, "IDS_DESTINATION", "目的地"},
    {12076, "IDS_BARCODE", "条形码"},
};
// A namespace-scope object, so its constructor receives the table during static initialisation.
// The quotient of the sizes gives the entry count, which stays right when a row is added.
const StringTableRegistrar kSheetStringsRegistrar(kSheetStrings, sizeof(kSheetStrings) / sizeof(kSheetStrings[0]));

// The camera point of each form (across, height, along).
constexpr float kMotionValues[4][3] = {{0.0f, 1.885f, 0.0f}, {-0.27f, 1.785f, 0.0f}, {-1.2f, 1.63f, 0.13f},
                                       {-0.8f, 1.64f, 0.0f}};

} // namespace

// ---- Record -------------------------------------------------------------------------------------

void CGLAnimateMan2::ReferencesForRecord(CGLElement** pickSource, CGLElement** storedTarget) {
    *pickSource = m_pPickSource, *storedTarget = m_pStoredTarget;
    // Without bit 0x200 in the write mask the live references are written. With it the pair in the
    // copy record takes their place, where MaskExternalConnections has put null for an element
    // outside the copied set. If there is no copy record of this type, the live pair stays.
    if (!(m_nWriteMask & 0x200)) return;
    if (auto* info = dynamic_cast<CTargetAndSourceConnectionInfo*>(m_pConnectionInfo)) {
        *pickSource = info->m_pPickSource, *storedTarget = info->m_pStoredTarget;
    }
}

// The same calls serve storing and loading, so their order is the layout of the record. A new
// field belongs at the end under a higher version number; put anywhere else, it would shift all
// that follows it in existing records.
void CGLAnimateMan2::Serialize(CArchive& ar) {
    // The references pass through locals so that a copy can write null while the worker keeps its
    // own links. On loading, the members take them over once the walk fields have been read.
    CGLElement* pickSource = nullptr;
    CGLElement* storedTarget = nullptr;
    if (ar.IsStoring()) ReferencesForRecord(&pickSource, &storedTarget);
    auto recordFigure = [this, &ar] {
        RecordWorkerFigure(ar, this, m_nForm, m_nMotionState, m_fBoxXPosn, m_fBoxYPosn, m_fBoxZPosn);
    };
    auto olderFields = [&] {
        recordFigure();
        // Layouts below 3 hold no walk block. Velocity and motion state are zeroed instead, and on
        // loading both references become null because nothing has filled the locals.
        if (m_nLegacyVersion >= 3) {
            RecordWorkerWalk(ar, m_fVelocityX, m_fVelocityZ, m_nMotionState, pickSource, storedTarget);
        } else {
            m_fVelocityX = m_fVelocityZ = 0.0f;
            m_nMotionState = 0;
        }
        if (ar.IsLoading()) m_pPickSource = pickSource, m_pStoredTarget = storedTarget;
    };
    // A true result means that the older layout has dealt with the whole record, so none of the
    // newer fields may follow.
    if (RecordOlderWorkerLayout(ar, this, m_nLegacyVersion, 3, [this] { CGLAnimateMan2::Init(); }, olderFields))
        return;
    RecordWorkerVersion(ar, this, m_nRecordVersion, 4);
    // Each later block depends on this number. A record of version 2 holds the two times and the
    // four arm rates, but no file names, model or target selection; those members keep the values
    // they had before loading.
    const int v = m_nRecordVersion;
    recordFigure();
    RecordWorkerWalk(ar, m_fVelocityX, m_fVelocityZ, m_nMotionState, pickSource, storedTarget);
    if (ar.IsLoading()) m_pPickSource = pickSource, m_pStoredTarget = storedTarget;
    RecordFloat(ar, m_fPickTime);
    RecordFloat(ar, m_fDeliverTime);
    if (v > 1) {
        RecordFloat(ar, m_fPickShoulderRate);
        RecordFloat(ar, m_fPickElbowRate);
        RecordFloat(ar, m_fDeliverShoulderRate);
        RecordFloat(ar, m_fDeliverElbowRate);
    }
    if (v > 2) {
        RecordString(ar, m_strDataFileName);
        RecordString(ar, m_str3DSFileName);
        RecordInt(ar, m_bDraw3DS);
        if (ar.IsStoring()) {
            ar.WriteObject(m_p3DSGraphic);
        } else {
            // The new model is read before the old one is deleted, so an exception during the read
            // leaves the worker with its old model.
            CObject* model = ar.ReadObject(RUNTIME_CLASS(CGL3DSGraphic));
            delete m_p3DSGraphic;
            // Set to null before the ownership check, because the exception thrown there would
            // otherwise leave a pointer to the deleted model.
            m_p3DSGraphic = nullptr;
            // The worker deletes its model itself, so a model can have one owner. A record that
            // refers to the same model from two owners is refused, as it would end in a double
            // deletion.
            if (model && !ar.ClaimObject(model)) CArchive::Throw(CArchiveException::badIndex, "3DS model owned twice");
            m_p3DSGraphic = static_cast<CGL3DSGraphic*>(model);
            if (m_p3DSGraphic) m_p3DSGraphic->SetHeldAsFigure(1);
        }
    }
    if (v > 3) RecordInt(ar, m_nTargetSelectType);
}

// ---- Class defaults -----------------------------------------------------------------------------

float CGLAnimateMan2::ParseFloat(const char* text) { return float(std::atof(text)); }

CString CGLAnimateMan2::FormatFloat(float value) { return FormatProfileFloat(value); }

// One key list for both directions: the third value of the target is true for writing and false
// for reading. A key added here is thereby both saved and read back. The box offsets go by
// address, the form through its accessors.
void CGLAnimateMan2::SyncDefaultKeys(const ProfileTarget& t) {
    SyncWalkingWorkerKeys(t, this, &m_fBoxXPosn, &m_fBoxYPosn, &m_fBoxZPosn);
    ProfileSyncOneBased(t, "Form_1", this, &CGLAnimateMan2::GetFigureForm, &CGLAnimateMan2::SetFigureForm);
}

void CGLAnimateMan2::WriteDefaults(CString section, CString file) { SyncDefaultKeys({section, file, true}); }

void CGLAnimateMan2::ReadDefaults(CString section, CString file) { SyncDefaultKeys({section, file, false}); }

void CGLAnimateMan2::SyncDefaultParameters(int write) { SyncDefaultSectionThrough(this, write, kDefaultsSection, &CGLAnimateMan2::WriteDefaults, &CGLAnimateMan2::ReadDefaults); }

// ---- Parameter lists ----------------------------------------------------------------------------

void CGLAnimateMan2::BuildParameterList(CPtrList* list) {
    using M = CGLAnimateMan2;
    // The base fills the list first, because the removal of the size entries further down works on
    // what is already there.
    CGLElement::BuildParameterList(list);
    AddIntParameter(list, "Form", &M::GetFigureForm, &M::SetFigureForm);
    RemoveSizeParameters(list);
    AddWalkingWorkerParameters<M>(list);
    AddFloatParameter(list, "PickUpTime", &CGLElement::GetPickTime, &CGLElement::SetPickTime);
    AddFloatParameter(list, "DeliverTime", &CGLElement::GetDeliverTime, &CGLElement::SetDeliverTime);
}

void CGLAnimateMan2::BuildGroupedParameterList(CPtrList* list) {
    using M = CGLAnimateMan2;
    AddCommonParameters(list);
    // Two of these come back below: "Dimention" as a group that holds just the scale, and "Form"
    // at another place. "BarCode" stays out.
    for (const char* name : {"Dimention", "BarCode", "Form"}) RemoveParameter(list, name);
    CPtrList* dimension = InsertGroupParameter(list, "Dimention", "")->GetMembers();
    AddScaleParameter(dimension, "Scale", &CGLElement::GetUniformScale, &CGLElement::SetUniformScale);
    CPtrList* box = AddGroupParameter(list, "BoxPosition")->GetMembers();
    AddLengthParameter(box, "X", &M::GetBoxXPosn, &M::SetBoxXPosn);
    AddLengthParameter(box, "Z", &M::GetBoxZPosn, &M::SetBoxZPosn);
    AddLengthParameter(box, "Y", &M::GetBoxYPosn, &M::SetBoxYPosn);
    // "Form" goes directly before "Visible", after the entry that precedes it.
    CString before;
    // The name trails the loop by one entry. For a list A, B, Visible it ends as B. Without a
    // "Visible" entry it ends as the last name, and it stays empty when "Visible" comes first or
    // the list is empty.
    for (void* p : *list) {
        auto* entry = static_cast<CGLElementParamProperty*>(p);
        if (entry->GetName() == "Visible") break;
        before = entry->GetName();
    }
    InsertIntParameter(list, "Form", &M::GetFigureForm, &M::SetFigureForm, before);
}

// ---- Pop-up and sheet ---------------------------------------------------------------------------

void CGLAnimateMan2::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) {
    ShowElementContextMenu(kIntelligentManPopup);
}

int CGLAnimateMan2::EditProperties() {
    // The rows are given the addresses of members, and the builder writes the entered values
    // straight into them. ApplyProperties then limits these values and brings what depends on them
    // up to date.
    return OpenElementSheet(this, "Instruction List Man", "Man2", [this](CParameterSheetBuilder& b) {
        b.ShowSwitch();
        b.ShowDXFFile();
        b.SetCommandFile1(0, nullptr, &m_strDataFileName, this);
        b.SetDataFile1(11812, "IDS_3DS_FILE_INCLUDE", &m_str3DSFileName);
        // Goes through m_pPropertySheet, which therefore has to be set by the time this function
        // runs.
        m_pPropertySheet->m_generalPage.m_strDataFileExt = "3ds";
        AddWalkingWorkerSheetRows(b, &m_fSpeed, &m_fUniformScale, &m_fBoxXPosn, &m_fBoxYPosn, &m_fBoxZPosn);
        b.SetDimension6(11840, "IDS_SCALE_X_3DS", &m_f3DSScaleX, kNoUnit, 0);
        // The row labelled Y edits the Z member and the row labelled Z the Y member, because
        // height is Y in the members. The position and rotation rows are crossed in the same way,
        // so the three groups have to be changed together.
        b.SetDimension7(11841, "IDS_SCALE_Y_3DS", &m_f3DSScaleZ, kNoUnit, 0);
        b.SetDimension8(11842, "IDS_SCALE_Z_3DS", &m_f3DSScaleY, kNoUnit, 0);
        b.SetDimension9(11813, "IDS_POSITION_X_3DS", &m_f3DSPosnX, kLengthUnit, 0);
        b.SetDimension10(11814, "IDS_POSITION_Y_3DS", &m_f3DSPosnZ, kLengthUnit, 0);
        b.SetDimension11(11815, "IDS_POSITION_Z_3DS", &m_f3DSPosnY, kLengthUnit, 0);
        b.SetDimension12(11817, "IDS_ROTATE_X_3DS", &m_f3DSRotateX, kNoUnit, 0);
        b.SetDimension13(11818, "IDS_ROTATE_Y_3DS", &m_f3DSRotateZ, kNoUnit, 0);
        b.SetDimension14(11819, "IDS_ROTATE_Z_3DS", &m_f3DSRotateY, kNoUnit, 0);
        // The items follow the form numbers that Draw and GetHandPosition switch on: 0 the simple
        // figure, 1 the forklift, 2 the reach forklift, 3 the pallet truck. Another order would
        // show one form and draw another.
        b.SetForm1(&m_nForm);
        b.AddForm1Item(11455, "IDS_SIMPLE");
        b.AddForm1Item(11553, "IDS_FORKLIFT");
        b.AddForm1Item(11721, "IDS_REACH_FORKLIFT");
        b.AddForm1Item(11722, "IDS_PALLET_FORKLIFT");
        b.SetFormCheck2(11465, "IDS_VISIBLE", &m_bVisible);
        b.SetFormCheck3(11843, "IDS_DRAW_3DS", &m_bDraw3DS);
        b.SetParameterFloat(5, 11592, "IDS_PICKTIME", &m_fPickTime, kTimeUnit);
        b.SetParameterFloat(6, 11593, "IDS_DELIVERTIME", &m_fDeliverTime, kTimeUnit);
        b.SetSelect1With3(&m_nTargetSelectType, 12074, "IDS_NEXT_DEVICE_VARIABLE", 12103, "IDS_BY_MOUSE_CONNECTION",
                          12075, "IDS_DESTINATION", 12076, "IDS_BARCODE");
    });
}

void CGLAnimateMan2::PlaceModel() {
    // Both callers may come here without a model: one has not been chosen yet or its loading is
    // still to come.
    if (!m_p3DSGraphic) return;
    m_p3DSGraphic->SetX(m_f3DSPosnX), m_p3DSGraphic->SetY(m_f3DSPosnY), m_p3DSGraphic->SetZ(m_f3DSPosnZ);
    // A scale of 1 becomes a factor of 0.001, so 1000 units of the model make one unit of the
    // scene; a scale of 2 makes two.
    m_p3DSGraphic->SetScale(m_f3DSScaleX * 0.001f, m_f3DSScaleY * 0.001f, m_f3DSScaleZ * 0.001f);
    m_p3DSGraphic->SetXRotation(m_f3DSRotateX);
    m_p3DSGraphic->SetYRotation(m_f3DSRotateY);
    m_p3DSGraphic->SetZRotation(m_f3DSRotateZ);
}

int CGLAnimateMan2::ApplyProperties() {
    // With the sheet open, the drawing comes from the file row of its general page; without a
    // sheet, the settings already stored are applied.
    if (m_pDxfData) {
        if (m_pPropertySheet) ApplyDXFFileRow(this, *m_pDxfData, m_pPropertySheet->m_generalPage);
        else ApplyDXFDrawing(this, *m_pDxfData);
    }
    PlaceModel();
    // The builder has written the speed and the scale back into their members already.
    SetSpeed(m_fSpeed);
    SetUniformScale(m_fUniformScale);
    // The limits come before the two rate calls, so that these run with usable times: an entry of
    // 0 or -5 becomes 0.001.
    if (m_fPickTime < kShortestTime) m_fPickTime = kShortestTime;
    if (m_fDeliverTime < kShortestTime) m_fDeliverTime = kShortestTime;
    ComputePickRates();
    ComputeDeliverRates();
    return 1;
}

// ---- 3DS model ----------------------------------------------------------------------------------

int CGLAnimateMan2::OnDataFilesSelected(int count, const CString* paths) {
    // Takes exactly one path. With another count the present model stays and the result is count -
    // 1, so three files give 2 and none gives -1.
    if (count != 1 || !paths) return count - 1;
    delete m_p3DSGraphic;
    // Cleared at once, so that an exception while the new model is built or loaded cannot leave a
    // pointer to the deleted one.
    m_p3DSGraphic = nullptr;
    auto* model = new CGL3DSGraphic(m_f3DSPosnX, m_f3DSPosnY, m_f3DSPosnZ, GetName(), GetElementNumber(), m_pDocument);
    // Parent and document are set just for the loading and are taken off again afterwards. From
    // then on the worker holds the model as its figure, with the same mark that Serialize gives to
    // a model it has read.
    model->SetParent(this);
    model->LoadFile(paths[0]);
    model->SetDocument(nullptr);
    model->SetParent(nullptr);
    model->SetHeldAsFigure(1);
    m_p3DSGraphic = model;
    // Has to follow the assignment, since PlaceModel works on the member.
    PlaceModel();
    return 0;
}

// Operation 1 with a path loads that file as the new 3DS model. Another operation, or a null path,
// does nothing.
void CGLAnimateMan2::ReleaseMemory(int op, CString* path) {
    if (op == 1 && path) OnDataFilesSelected(1, path);
}

// ---- Undo snapshot and copy record --------------------------------------------------------------

CElementSnapshot* CGLAnimateMan2::CreateSnapshot() { return new CTargetAndSourceSnapshot; }

// A snapshot of another type receives the common part alone, and RestoreFromSnapshot likewise
// leaves the two references as they are for such a snapshot.
void CGLAnimateMan2::FillSnapshot(CElementSnapshot* snapshot) {
    CGLElement::FillSnapshot(snapshot);
    if (auto* s = dynamic_cast<CTargetAndSourceSnapshot*>(snapshot)) {
        s->m_pStoredTarget = m_pStoredTarget;
        s->m_pPickSource = m_pPickSource;
    }
}

void CGLAnimateMan2::RestoreFromSnapshot(CElementSnapshot* snapshot) {
    RestoreLinksFromSnapshot(snapshot);
    if (auto* s = dynamic_cast<CTargetAndSourceSnapshot*>(snapshot)) {
        m_pStoredTarget = s->m_pStoredTarget;
        m_pPickSource = s->m_pPickSource;
    }
}

// Exchanges the worker's state with the snapshot's, so the same snapshot serves undo and redo. If
// the worker points to A and the snapshot to B, the worker ends with B and the snapshot with A.
// The present state has to be saved before the restore overwrites it.
void CGLAnimateMan2::RestoreSnapshot(CElementSnapshot* snapshot) {
    CElementSnapshot* current = CreateSnapshot();
    FillSnapshot(current);
    RestoreFromSnapshot(snapshot);
    snapshot->CopyFrom(*current);
    delete current;
}

// Made on first use and kept. MaskExternalConnections casts the result to this type without a
// check, so the member must not hold a record of another type.
CConnectionInfo* CGLAnimateMan2::GetConnectionInfo() {
    if (!m_pConnectionInfo) m_pConnectionInfo = new CTargetAndSourceConnectionInfo;
    return m_pConnectionInfo;
}

void CGLAnimateMan2::MaskExternalConnections(CObList* subset) {
    CGLElement::MaskExternalConnections(subset);
    auto* info = static_cast<CTargetAndSourceConnectionInfo*>(GetConnectionInfo());
    // A reference survives in the copy if its element is copied too. The worker's own members stay
    // unchanged, and a null member gives null whatever Find answers.
    info->m_pStoredTarget = subset->Find(m_pStoredTarget) ? m_pStoredTarget : nullptr;
    info->m_pPickSource = subset->Find(m_pPickSource) ? m_pPickSource : nullptr;
}

// ---- Hand position and motion values ------------------------------------------------------------

void CGLAnimateMan2::GetHandPosition(float* x, float* y, float* z) {
    // The same test by which Draw chooses between a model and a built-in figure. If the two
    // differ, loads are handed over at a point other than where they are drawn.
    const bool model = (m_bDraw3DS && m_p3DSGraphic) || (m_pDxfData && m_pDxfData->HasDrawing());
    const float s = GetUniformScale();
    float across = 0, height = 0, along = 0;
    double turn = GetYRotation();
    if (model) {
        // With a model the box offsets are the load position itself, unscaled and without the
        // quarter turn of the built-in figures.
        across = m_fBoxXPosn, height = m_fBoxYPosn, along = m_fBoxZPosn;
    } else {
        double a = 0, b = 0, c = 0;
        switch (m_nForm) {
        case 1: ComputeCarryOffsetUp(&a, &b, &c, 0.0f, 0.0f, 0.0f); break;
        case 2: ComputeCarryOffsetDown(&a, &b, &c, 0.0f, 0.0f, 0.0f); break;
        case 3:
            ComputePalletForkCarryPoint(&a, &b, &c);
            // Divided by the scale because the sum is multiplied by it below. With length 1.2 and
            // scale 0.5 this takes off 0.6, which becomes 0.3, a quarter of the length. The half
            // length added later then leaves the point 0.3 beyond the carry point.
            if (m_pLoad && s != 0.0f) c -= m_pLoad->GetLength() / 4.0f / s;
            break;
        // The reach is taken at fixed arm angles, so the point stays put while the arms swing.
        default: ComputeArmReach(&a, &b, &c, 140.0f, -20.0f); break;
        }
        across = s * float(a), height = s * float(b), along = s * float(c);
        if (m_nForm == 0) along += m_fBoxXPosn, height += m_fBoxYPosn, across -= m_fBoxZPosn;
        if (m_pLoad) along += m_pLoad->GetLength() / 2.0f;
        // Draw turns the built-in figures by 90 degrees, so their offsets need the same turn.
        turn += 90.0;
    }
    *y = height;
    if (IsGrouped()) {
        // In a group the worker's own rotation is not the whole turn, so the offset goes through
        // PointToWorld. Subtracting the transformed origin removes the position and leaves an
        // offset, as in the ungrouped case. The swapped coordinates are the quarter turn written
        // out.
        CVect3f point = model ? CVect3f(across, 0.0f, along) : CVect3f(along, 0.0f, -across);
        CVect3f origin(0.0f, 0.0f, 0.0f);
        PointToWorld(point);
        PointToWorld(origin);
        *x = float(point.x - origin.x), *z = float(point.z - origin.z);
        return;
    }
    // Turns the offset about the vertical axis. For a figure with rotation 0 the angle is 90:
    // along 0.5 and across 0.1 give x 0.5 and z -0.1, the same as the swapped coordinates of the
    // grouped case.
    const double t = turn * kPi / 180.0;
    *x = float(std::sin(t) * along + std::cos(t) * across);
    *z = float(std::sin(-t) * across + std::cos(t) * along);
}

void CGLAnimateMan2::GetMotionValues(double* x, double* y, double* z, double* rx, double* ry, double* rz) {
    // A form outside 0 to 3 uses the first row, just as it falls to the simple figure when drawn.
    const float* v = kMotionValues[(m_nForm >= 0 && m_nForm < 4) ? m_nForm : 0];
    *x = v[0], *y = v[1], *z = v[2];
    *rx = *ry = *rz = 0.0;
}

// ---- Drawing ------------------------------------------------------------------------------------

void CGLAnimateMan2::Draw(DrawingView* view, int showAll, int solid) {
    int drawChildren = 1;
    // Leaves a matrix pushed that the last line of this method pops, so no return may come in
    // between.
    const int drawBody = PushPlacementAndDrawPrologue(this, view, showAll, solid, &drawChildren);
    glLoadName(GLuint(GetElementNumber()));
    const float s = GetUniformScale();
    // Cancels the worker's scale for the load, which keeps its own size: at scale 0.5 the factor
    // is 2. A scale of 0 uses 1 to avoid the division.
    const float inverse = s != 0.0f ? 1.0f / s : 1.0f;
    CGLElement* load = m_pLoad;
    // A 3DS model that is switched on comes first, then a DXF drawing, then the figure of the
    // form.
    if (m_bDraw3DS && m_p3DSGraphic) {
        glScalef(s, s, s);
        if (drawBody) m_p3DSGraphic->DrawWithNumber(view, showAll, solid, GetElementNumber());
        if (drawChildren && load) {
            glPushMatrix();
            // Comes before the shift, so the box offsets count in scene units, as in
            // GetHandPosition.
            glScalef(inverse, inverse, inverse);
            glTranslatef(m_fBoxXPosn, m_fBoxYPosn, m_fBoxZPosn);
            load->Draw(view, showAll, solid);
            glPopMatrix();
        }
    } else if (m_pDxfData && m_pDxfData->HasDrawing()) {
        if (drawBody) {
            glPushMatrix();
            glRotatef(90.0f, 0.0f, 1.0f, 0.0f);
            // The scale is passed to the drawing and not set on the matrix, so the load below
            // needs no inverse scale.
            DrawModel(view, s, s, s);
            glPopMatrix();
        }
        if (drawChildren && load) {
            glPushMatrix();
            glTranslatef(m_fBoxXPosn, m_fBoxYPosn, m_fBoxZPosn);
            load->Draw(view, showAll, solid);
            glPopMatrix();
        }
    } else {
        glScalef(s, s, s);
        glPushMatrix();
        glRotatef(90.0f, 0.0f, 1.0f, 0.0f);
        // The truck routines receive both flags and no load is drawn for them here; the simple
        // figure's load is drawn in the default case.
        switch (m_nForm) {
        // The trucks stand still with their forks down and the mast at its lowest setting.
        case 1: DrawForklift(this, view, showAll, solid, drawChildren, drawBody, 0.0f, 0.0f, 2.0f); break;
        case 2: DrawReachForklift(this, view, showAll, solid, drawChildren, drawBody, 0.0f, 0.0f, 2.0f); break;
        case 3: DrawPalletTruck(this, view, showAll, solid, drawChildren, drawBody, 1.2f, 0.6f); break;
        default:
            if (drawBody) DrawHumanFigure(this, view, showAll, solid, m_fShoulderAngle, m_fElbowAngle, 0, 0);
            if (load && drawChildren) {
                glPushMatrix();
                // Uses the current arm angles, so the drawn load follows the arms, unlike the
                // fixed reach in GetHandPosition.
                TransformToWorkerHands(m_fShoulderAngle, m_fElbowAngle, s);
                glTranslatef(load->GetLength() / 2.0f + m_fBoxXPosn, m_fBoxYPosn, m_fBoxZPosn);
                load->Draw(view, showAll, solid);
                glPopMatrix();
            }
            break;
        }
        glPopMatrix();
    }
    glPopMatrix();
}
