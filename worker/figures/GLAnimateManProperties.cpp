// The script-driven worker's record, default parameters, parameter list, values by name, sheet,
// pop-up and drawing.
#include <GL/gl.h>

#include <cstdlib>

#include "core/CommonParameters.h"
#include "core/ElementContextMenus.h"
#include "core/ElementDrawHelpers.h"
#include "core/ElementParamCache.h"
#include "core/MessageValue.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "core/WorkerFigure.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/RecordLayout.h"
#include "fw/Archive.h"
#include "fw/ui/StringTable.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/ParameterSheetBuilder.h"
#include "worker/DataFileNameGuard.h"
#include "worker/figures/GLAnimateMan.h"

namespace {

enum : int { kNoUnit = 0, kLengthUnit = 1, kSpeedUnit = 2 };
// Pop-up "intelligent man" of the element context menu.
constexpr int kAnimateManPopup = 28;

// AddWalkingWorkerSheetRows and EditProperties repeat these ids and symbol names, so an id changed
// here has to change there too. Five of the entries also stand in GLHandyTerminalMan.cpp with the
// same text.
const StringTableEntry kSheetStrings[] = {
    {11539, "IDS_SCALE", "尺度比例"},
    {11546, "IDS_WALK_SPEED", "步行速度"},
    {11548, "IDS_BOX_POSITION_X", "货箱位置X"},
    {11549, "IDS_BOX_POSITION_Y", "货箱位置Y"},
    {11550, "IDS_BOX_POSITION_Z", "货箱位置Z"},
    {11540, "IDS_MAIN_COLOR", "基本颜色"},
    {11541, "IDS_2ND_COLOR", "第2色"},
    {11551, "IDS_3RD_COLOR", "第3色"},
    {11455, "IDS_SIMPLE", "简易"},
    {11465, "IDS_VISIBLE", "显示"},
};
const StringTableRegistrar kSheetStringsRegistrar(kSheetStrings, sizeof(kSheetStrings) / sizeof(kSheetStrings[0]));

} // namespace

// ---- Record -------------------------------------------------------------------------------------

void RecordWorkerFigure(CArchive& ar, CGLElement* worker, int& form, int& state, float& boxX, float& boxY,
                        float& boxZ) {
    // Each call serves both directions, so the order of the calls is the file format: form, state,
    // scale, three offsets. Moving or inserting one shifts the later words of files already
    // written.
    RecordInt(ar, form);
    RecordInt(ar, state);
    // The scale is reached through accessors, so it passes through a local. Storing writes the
    // worker's value; only loading sets it back.
    float scale = worker->GetUniformScale();
    RecordFloat(ar, scale);
    if (ar.IsLoading()) worker->SetUniformScale(scale);
    RecordFloat(ar, boxX);
    RecordFloat(ar, boxY);
    RecordFloat(ar, boxZ);
}

// The reference is replaced only on loading. The cast checks nothing itself and rests on the class
// handed to ReadObject.
void RecordElementReference(CArchive& ar, CGLElement*& reference) {
    if (ar.IsStoring()) ar.WriteObject(reference);
    else reference = static_cast<CGLElement*>(ar.ReadObject(RUNTIME_CLASS(CGLElement)));
}

// The state is recorded here although RecordWorkerFigure records it too. A worker that passes the
// same variable to both keeps, on loading, the value of the later call.
void RecordWorkerWalk(CArchive& ar, float& vx, float& vz, int& state, CGLElement*& pickSource,
                      CGLElement*& storedTarget) {
    RecordFloat(ar, vx);
    RecordFloat(ar, vz);
    RecordInt(ar, state);
    RecordElementReference(ar, pickSource);
    RecordElementReference(ar, storedTarget);
}

// False means the archive uses the current layout and the caller has to record everything itself.
// True means the base part, the version word and the fields are done, and the caller must return
// or the fields would be recorded twice.
bool RecordOlderWorkerLayout(CArchive& ar, CGLElement* worker, int& legacyVersion, int version,
                             const std::function<void()>& init, const std::function<void()>& fields) {
    if (UsesCurrentRecordLayout(ar)) return false;
    // The defaults have to be set before anything is read; set later they would overwrite the
    // values from the file.
    if (ar.IsLoading()) init();
    worker->CGLElement::Serialize(ar);
    if (ar.IsStoring()) legacyVersion = version;
    RecordInt(ar, legacyVersion);
    fields();
    return true;
}

// Records the base part and the version word; the caller's fields must follow. The document is set
// only on loading and only if the archive has one, so otherwise the worker keeps what it had.
void RecordWorkerVersion(CArchive& ar, CGLElement* worker, int& version, int current) {
    worker->CGLElement::Serialize(ar);
    if (ar.IsStoring()) version = current;
    RecordInt(ar, version);
    if (ar.IsLoading())
        if (CKorvexDoc* doc = RecordDocument(ar)) worker->SetDocument(doc);
}

// Both layouts come through here, so a word added to this method changes the older layout as well
// as the current one.
void CGLAnimateMan::SerializeFields(CArchive& ar) {
    RecordWorkerFigure(ar, this, m_nForm, m_nMotionState, m_fBoxXPosn, m_fBoxYPosn, m_fBoxZPosn);
    RecordInt(ar, m_nAnimationValue);
    RecordFloat(ar, m_fStackHeight);
    // The record has no velocity: a worker read mid-walk heads for its kept end point again.
    if (ar.IsLoading() && (m_nMotionState == kWalkToSource || m_nMotionState == kWalkToNext)) AimVelocityAtTarget();
}

void CGLAnimateMan::Serialize(CArchive& ar) {
    auto fields = [this, &ar] { SerializeFields(ar); };
    // Init is named with its class so that a derived class's override is not run in its place.
    if (RecordOlderWorkerLayout(ar, this, m_nLegacyVersion, 2, [this] { CGLAnimateMan::Init(); }, fields)) return;
    // The version word read is not used: there is one layout of the fields.
    RecordWorkerVersion(ar, this, m_nRecordVersion, 1);
    fields();
}

// ---- Default parameters -------------------------------------------------------------------------

float CGLAnimateMan::ParseFloat(const char* text) { return float(std::atof(text)); }

CString CGLAnimateMan::FormatFloat(float value) { return FormatProfileFloat(value); }

// The target t carries the direction, so one list of keys serves reading and writing and the two
// cannot drift apart.
void SyncWalkingWorkerKeys(const ProfileTarget& t, CGLElement* worker, float* boxX, float* boxY, float* boxZ) {
    ProfileSyncPerMinute(t, "Speed", worker, &CGLElement::GetSpeed, &CGLElement::SetSpeed);
    ProfileSyncFloat(t, "Scale", worker, &CGLElement::GetUniformScale, &CGLElement::SetUniformScale);
    // The offsets arrive as bare floats without accessors, so the two lambdas below act as their
    // getter and setter.
    const struct {
        const char* key;
        float* value;
    } boxes[] = {{"BoxXPosn", boxX}, {"BoxYPosn", boxY}, {"BoxZPosn", boxZ}};
    for (const auto& box : boxes)
        ProfileSyncFloat(
            t, box.key, box.value, [](float* v) { return *v; }, [](float* v, float value) { *v = value; });
    ProfileSyncColor1(t, worker);
    ProfileSyncColor2(t, worker);
    ProfileSyncColor3(t, worker);
}

void CGLAnimateMan::SyncDefaultKeys(const ProfileTarget& t) {
    SyncWalkingWorkerKeys(t, this, &m_fBoxXPosn, &m_fBoxYPosn, &m_fBoxZPosn);
}

// The third value of the target is the direction: true here writes the keys, false in ReadDefaults
// reads them into the members.
void CGLAnimateMan::WriteDefaults(CString section, CString file) { SyncDefaultKeys({section, file, true}); }

void CGLAnimateMan::ReadDefaults(CString section, CString file) { SyncDefaultKeys({section, file, false}); }

void CGLAnimateMan::SyncDefaultParameters(int write) { SyncDefaultSectionThrough(this, write, kDefaultsSection, &CGLAnimateMan::WriteDefaults, &CGLAnimateMan::ReadDefaults); }

// ---- Parameters and values ----------------------------------------------------------------------

void CGLAnimateMan::BuildParameterList(CPtrList* list) {
    using M = CGLAnimateMan;
    // The base fills the list first, because RemoveSizeParameters can only take out rows that are
    // already there.
    CGLElement::BuildParameterList(list);
    AddStringParameter(list, "DataFileName", &M::GetDataFileName, &M::SetDataFileName);
    AddIntParameter(list, "Form", &M::GetFigureForm, &M::SetFigureForm);
    RemoveSizeParameters(list);
    AddWalkingWorkerParameters<M>(list);
}

int CGLAnimateMan::GetValueByName(CString name, CMessageValue& value) {
    return CElementParamCache::Instance().GetValueByName(this, name, value);
}

int CGLAnimateMan::SetValueByName(CString name, CMessageValue& value) {
    // A change the guard refuses returns 0 and never reaches the parameter cache. Reading a value
    // by name has no such guard.
    if (RefuseDataFileNameByMessage(this, name, value)) return 0;
    return CElementParamCache::Instance().SetValueByName(this, name, value);
}

// ---- Pop-up and sheet ---------------------------------------------------------------------------

void CGLAnimateMan::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) { ShowElementContextMenu(kAnimateManPopup); }

int CGLAnimateMan::EditProperties() {
    return OpenElementSheet(this, "Instruction List Man", "Man", [this](CParameterSheetBuilder& b) {
        b.ShowSwitch();
        // The sheet gets pointers to the members, not copies, so the worker has to outlive the
        // builder's use of them.
        b.SetDataFile(&m_strDataFileName);
        AddWalkingWorkerSheetRows(b, &m_fSpeed, &m_fUniformScale, &m_fBoxXPosn, &m_fBoxYPosn, &m_fBoxZPosn);
        b.SetForm1(&m_nForm);
        b.AddForm1Item(11455, "IDS_SIMPLE");
        b.SetFormCheck2(11465, "IDS_VISIBLE", &m_bVisible);
    });
}

void AddWalkingWorkerSheetRows(CParameterSheetBuilder& b, float* speed, float* scale, float* boxX, float* boxY,
                               float* boxZ) {
    b.SetSpeed1(11546, "IDS_WALK_SPEED", speed, kSpeedUnit);
    b.SetDimension1(11539, "IDS_SCALE", scale, kNoUnit, 0);
    // The offsets are crossed from here on: the row labelled Y edits boxZ and the row labelled Z
    // edits boxY. In the drawing code y is the upright axis.
    b.SetDimension3(11548, "IDS_BOX_POSITION_X", boxX, kLengthUnit, 0);
    b.SetDimension4(11549, "IDS_BOX_POSITION_Y", boxZ, kLengthUnit, 0);
    b.SetDimension5(11550, "IDS_BOX_POSITION_Z", boxY, kLengthUnit, 0);
    b.SetColor1(11540, "IDS_MAIN_COLOR");
    b.SetColor2(11541, "IDS_2ND_COLOR");
    b.SetColor3(11551, "IDS_3RD_COLOR");
}

int CGLAnimateMan::ApplyProperties() {
    // The builder has written the speed and the scale back into their members already.
    SetSpeed(m_fSpeed);
    SetUniformScale(m_fUniformScale);
    return 1;
}

// ---- Drawing ------------------------------------------------------------------------------------


void ApplyWorkerArmChain(float shoulder, float elbow, bool withGrip) {
    // Walks from the figure's origin to the shoulder, elbow and hand, then turns back by the sum
    // of both angles so that the hand's frame is upright again. With shoulder 160 and elbow -40
    // the last turn is -120. Sideways the steps are 0.28, -0.3 and, with the grip, 0.02, which add
    // up to 0: the point midway between the hands.
    glTranslatef(0.28f, 1.5f, 0.0f);
    glRotatef(shoulder, 1.0f, 0.0f, 0.0f);
    glTranslatef(0.0f, 0.28f, 0.0f);
    glRotatef(elbow, 1.0f, 0.0f, 0.0f);
    glTranslatef(0.0f, 0.27f, -0.05f);
    glRotatef(-(shoulder + elbow), 1.0f, 0.0f, 0.0f);
    glTranslatef(-0.3f, 0.0f, 0.0f);
    if (withGrip) glTranslatef(0.02f, 0.0f, 0.06f);
}

// Undoes the quarter turn and the scale that Draw applied, so a carried load keeps its own size
// and the element's axes. At s = 2 the factor is 0.5 and the load is drawn at 1. A scale of 0
// skips the division.
void TransformToWorkerHands(float shoulder, float elbow, float s) {
    ApplyWorkerArmChain(shoulder, elbow, true);
    glRotatef(-90.0f, 0.0f, 1.0f, 0.0f);
    if (s != 0.0f) glScalef(1.0f / s, 1.0f / s, 1.0f / s);
}

void CGLAnimateMan::Draw(DrawingView* view, int showAll, int solid) {
    int drawChildren = 1;
    // The helper leaves a matrix pushed whatever it returns, which is why the early return below
    // has to pop one too.
    const int drawBody = PushPlacementAndDrawPrologue(this, view, showAll, solid, &drawChildren);
    if (!drawBody && !drawChildren) {
        glPopMatrix();
        return;
    }
    const float s = GetUniformScale();
    // In selection mode, what is drawn from here on reports the worker's element number.
    glLoadName(GLuint(GetElementNumber()));
    glScalef(s, s, s);
    glPushMatrix();
    glRotatef(90.0f, 0.0f, 1.0f, 0.0f);
    if (drawBody) DrawHumanFigure(this, view, showAll, solid, m_fShoulderAngle, m_fElbowAngle, 0, 0);
    if (drawChildren) {
        glPushMatrix();
        TransformToWorkerHands(m_fShoulderAngle, m_fElbowAngle, s);
        // The scale is already undone at this point, so the offsets count in model units and do
        // not grow with the figure.
        glTranslatef(m_fBoxXPosn, m_fBoxYPosn, m_fBoxZPosn);
        for (CObject* o : m_lstChildren) {
            auto* load = static_cast<CGLElement*>(o);
            if (!load) continue;
            glPushMatrix();
            // Moves each load by half its own length: one 0.6 long is shifted 0.3 along x. The
            // push and pop around it keep the shifts from adding up, so several loads start from
            // the same point.
            glTranslatef(load->GetLength() / 2.0f, 0.0f, 0.0f);
            load->Draw(view, showAll, solid);
            glPopMatrix();
        }
        glPopMatrix();
    }
    // The first pop matches the push before the quarter turn, the second the one made by the
    // prologue.
    glPopMatrix();
    glPopMatrix();
}
