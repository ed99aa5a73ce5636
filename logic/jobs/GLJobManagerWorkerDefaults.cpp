// CGLJobManager: the settings it gives the workers it takes in (generate-worker settings), the
// workers' figure and its in-memory archive, and the per-type defaults of those settings.
#include "logic/jobs/GLJobManager.h"

#include "core/GL3DSGraphic.h"
#include "core/ProfileDefaults.h"
#include "core/doc/KorvexDoc.h"
#include "fw/Archive.h"
#include "worker/GLInstructionListMan.h"

namespace {

// The generate-worker colours of a new manager (colour 4 is the workers' display colour).
constexpr float kDefaultWorkerColors[4][3] = {
    {0.5f, 0.9f, 1.0f}, {0.7f, 0.5f, 0.5f}, {0.2f, 0.3f, 0.3f}, {0.9f, 0.2f, 0.2f}};

// The figure as one archived object, alone (without its carrier and document).
std::vector<uint8_t> ArchiveFigure(CGL3DSGraphic* figure, CKorvexDoc* document) {
    // The parent and document pointers are remembered here because both are cleared for the write
    // and put back afterwards, so a figure still in use by a worker comes out attached as it went
    // in. A null figure skips both steps but is still passed to WriteObject.
    CGLElement* parent = figure ? figure->GetParent() : nullptr;
    CKorvexDoc* own = figure ? figure->GetDocument() : nullptr;
    if (figure) {
        figure->SetParent(nullptr);
        figure->SetDocument(nullptr);
    }
    CArchive out;
    out.m_pDocument = document;
    out.WriteObject(figure);
    if (figure) {
        figure->SetParent(parent);
        figure->SetDocument(own);
    }
    return out.TakeBuffer();
}

// A new copy of the archived figure, held as a figure (the document does not take it in); null
// when there is none or it cannot be read.
CGL3DSGraphic* ReadFigure(const std::vector<uint8_t>& bytes, CKorvexDoc* document) {
    // An empty buffer means that no figure was ever archived, so no archive is opened on it.
    if (bytes.empty()) return nullptr;
    CGL3DSGraphic* figure = nullptr;
    try {
        CArchive in(bytes);
        in.m_pDocument = document;
        figure = static_cast<CGL3DSGraphic*>(in.ReadObject(RUNTIME_CLASS(CGL3DSGraphic)));
    } catch (const CArchiveException&) {
        // Only archive errors end as "no figure"; another exception type passes through to the
        // caller.
        figure = nullptr;
    }
    if (figure) figure->SetHeldAsFigure(1);
    return figure;
}

} // namespace

// Resets the settings and drops the held figure together with its archive. m_pWorker3dsGraphic
// must already be null or point to a figure the manager owns, because it is deleted here. The
// worker form, the cart settings and the auto-generate and auto-delete flags keep their values.
void CGLJobManager::SetGeneratedWorkerDefaults() {
    m_bWorkerHandyTerminal = 0;
    m_fWorkerWalkSpeed = 1.1f;
    m_fWorkerTurnTime = 1.0f;
    m_nWorkerCapacity = 1;
    m_fWorkerPalletMoveSpeed = 1.1f;
    m_bWorkerSmoothMove = 1;
    m_fWorkerSmoothDistance = 1.2f;
    m_fWorkerTakeTime = 1.0f;
    m_fWorkerPlaceTime = 1.0f;
    m_fWorkerForkSpeed = 1.3f;
    m_bWorkerMoveWhileTurning = 1;
    m_bWorkerPickingLossTime = 0;
    m_bUseAisleGroups = 1;
    m_fWorkerForkHeight = 2.0f;
    m_fWorkerScaleX = m_fWorkerScaleY = m_fWorkerScaleZ = 0.8f;
    m_fWorkerLoadOffsetX = m_fWorkerLoadOffsetY = m_fWorkerLoadOffsetZ = 0.0f;
    m_fWorkerAvoidDistance = 0.64f;
    m_fWorker3dsPosX = m_fWorker3dsPosY = m_fWorker3dsPosZ = 0.0f;
    m_fWorker3dsRotX = m_fWorker3dsRotY = m_fWorker3dsRotZ = 0.0f;
    m_strWorker3dsFile = "man.3ds";
    // Figure, archived bytes and unsaved flag are cleared together. Bytes left behind would still
    // describe the old figure, and a dangling pointer would be deleted again by the next
    // LoadWorker3dsModel.
    delete m_pWorker3dsGraphic;
    m_pWorker3dsGraphic = nullptr;
    m_workerModelFile.clear();
    m_bWorkerModelUnsaved = 0;
    m_bWorkerDraw3ds = 0;
    for (int i = 0; i < 4; ++i)
        for (int c = 0; c < 3; ++c) m_fWorkerColor[i][c] = kDefaultWorkerColors[i][c];
}

// Pushes the settings into one worker; an element of another class is left untouched. The worker
// form is not set here, that is done by ApplyWorkerSettings.
void CGLJobManager::ApplyGeneratedWorkerSettings(CGLElement* worker) {
    auto* man = DynamicDownCast<CGLInstructionListMan>(worker);
    if (!man) return;
    man->SetRotationTime(m_fWorkerTurnTime);
    // The worker's running-turn value is the inverse of the manager's flag: with
    // m_bWorkerMoveWhileTurning at 1 the worker gets SetRunningTurn(0), while its walk gets
    // SetTurningWhileWalking(1).
    man->SetRunningTurn(m_bWorkerMoveWhileTurning ? 0 : 1);
    // The walk follows at once, as it does when the worker's own sheet is applied.
    man->GetGotoAction().SetTurningWhileWalking(m_bWorkerMoveWhileTurning ? 1 : 0);
    man->SetPickingPenaltyMode(m_bWorkerPickingLossTime);
    man->SetAvoidanceLength(m_fWorkerAvoidDistance);
    man->SetHasHT(m_bWorkerHandyTerminal);
    man->SetSmoothing(m_bWorkerSmoothMove);
    man->SetSmoothingLength(m_fWorkerSmoothDistance);
    man->m_nPickingCapacity = m_nWorkerCapacity;
    man->SetPickTime(m_fWorkerTakeTime);
    man->SetDeliverTime(m_fWorkerPlaceTime);
    man->SetSpeed(m_fWorkerWalkSpeed);
    man->SetForkHeight(m_fWorkerForkHeight);
    man->SetForkSpeed(m_fWorkerForkSpeed);
    man->SetForkPalletTransferSpeed(m_fWorkerPalletMoveSpeed);
    man->SetBoxPositionX(m_fWorkerLoadOffsetX);
    man->SetBoxPositionY(m_fWorkerLoadOffsetY);
    man->SetBoxPositionZ(m_fWorkerLoadOffsetZ);
    man->SetScaleX(m_fWorkerScaleX);
    man->SetScaleY(m_fWorkerScaleY);
    man->SetScaleZ(m_fWorkerScaleZ);
    // Rows 0 to 2 of the colour table are the worker's colours 1 to 3, and they are set before
    // ApplyFormColors is called. Row 3 goes to the indicator.
    man->SetColor1(m_fWorkerColor[0][0], m_fWorkerColor[0][1], m_fWorkerColor[0][2]);
    man->SetColor2(m_fWorkerColor[1][0], m_fWorkerColor[1][1], m_fWorkerColor[1][2]);
    man->SetColor3(m_fWorkerColor[2][0], m_fWorkerColor[2][1], m_fWorkerColor[2][2]);
    man->ApplyFormColors();
    man->SetIndicatorColor(m_fWorkerColor[3][0], m_fWorkerColor[3][1], m_fWorkerColor[3][2]);
    man->SetEnableStreetGroup(m_bUseAisleGroups);
    AssignGeneratedWorkerName(man);
    // Without the draw flag or a figure the worker keeps whatever 3DS settings it has; everything
    // above has been applied by then.
    if (!m_bWorkerDraw3ds || !m_pWorker3dsGraphic) return;
    // A figure read with the model (or read anew) is archived the first time a worker needs it.
    if (m_workerModelFile.empty() || m_bWorkerModelUnsaved) SaveWorker3dsModelToMemory();
    // Each worker gets its own copy, read from the bytes, so no worker shares the manager's
    // figure. One archiving serves any number of workers until the model changes.
    CGL3DSGraphic* figure = ReadFigure(m_workerModelFile, m_pDocument);
    if (!figure) return;
    figure->SetParent(man);
    figure->SetDocument(m_pDocument);
    // Position and rotation are passed as X, Z, Y: a manager position of (1, 2, 3) arrives as 1,
    // 3, 2. CopyWorkerSettingsFrom reads them back in the same order, so the two calls must be
    // changed together.
    man->Set3DSSettings(m_strWorker3dsFile, figure, m_bWorkerDraw3ds, m_fWorker3dsPosX, m_fWorker3dsPosZ,
                        m_fWorker3dsPosY, m_fWorker3dsRotX, m_fWorker3dsRotZ, m_fWorker3dsRotY);
}

// The reverse of ApplyGeneratedWorkerSettings, and it also takes over the worker's form. The
// return value is the manager's form after the call, which is the old one when the element is not
// a worker of the expected class.
int CGLJobManager::CopyWorkerSettingsFrom(CGLElement* worker) {
    auto* man = DynamicDownCast<CGLInstructionListMan>(worker);
    if (!man) return m_nManForm;
    m_fWorkerTurnTime = man->GetRotationTime();
    // Inverts back, so a worker set up with the flag at 1 has running turn 0 and yields 1 again.
    // Any nonzero running turn yields 0.
    m_bWorkerMoveWhileTurning = man->GetRunningTurn() ? 0 : 1;
    m_bWorkerPickingLossTime = man->GetPickingPenaltyMode();
    m_fWorkerAvoidDistance = man->GetAvoidanceLength();
    m_bWorkerHandyTerminal = man->GetHasHT();
    m_bWorkerSmoothMove = man->GetSmoothing();
    m_fWorkerSmoothDistance = man->GetSmoothingLength();
    m_nWorkerCapacity = man->m_nPickingCapacity;
    m_fWorkerTakeTime = man->GetPickTime();
    m_fWorkerPlaceTime = man->GetDeliverTime();
    m_fWorkerWalkSpeed = man->GetSpeed();
    m_fWorkerForkHeight = man->GetForkHeight();
    m_fWorkerForkSpeed = man->GetForkSpeed();
    m_fWorkerPalletMoveSpeed = man->GetForkPalletTransferSpeed();
    m_fWorkerLoadOffsetX = man->GetBoxPositionX();
    m_fWorkerLoadOffsetY = man->GetBoxPositionY();
    m_fWorkerLoadOffsetZ = man->GetBoxPositionZ();
    m_fWorkerScaleX = man->GetScaleX();
    m_fWorkerScaleY = man->GetScaleY();
    m_fWorkerScaleZ = man->GetScaleZ();
    m_fWorkerColor[0][0] = man->GetColor1Red();
    m_fWorkerColor[0][1] = man->GetColor1Green();
    m_fWorkerColor[0][2] = man->GetColor1Blue();
    m_fWorkerColor[1][0] = man->GetColor2Red();
    m_fWorkerColor[1][1] = man->GetColor2Green();
    m_fWorkerColor[1][2] = man->GetColor2Blue();
    m_fWorkerColor[2][0] = man->GetColor3Red();
    m_fWorkerColor[2][1] = man->GetColor3Green();
    m_fWorkerColor[2][2] = man->GetColor3Blue();
    man->GetIndicatorColor(&m_fWorkerColor[3][0], &m_fWorkerColor[3][1], &m_fWorkerColor[3][2]);
    m_bUseAisleGroups = man->GetEnableStreetGroup();
    CGL3DSGraphic* figure = nullptr;
    man->Get3DSSettings(&m_strWorker3dsFile, &figure, &m_bWorkerDraw3ds, &m_fWorker3dsPosX, &m_fWorker3dsPosZ,
                        &m_fWorker3dsPosY, &m_fWorker3dsRotX, &m_fWorker3dsRotZ, &m_fWorker3dsRotY);
    // A worker without a figure leaves the manager's own figure and archive as they were.
    if (figure) {
        // The old figure is deleted before the worker's one is archived, so the two must be
        // different objects. ApplyGeneratedWorkerSettings keeps to this by handing out copies.
        delete m_pWorker3dsGraphic;
        m_pWorker3dsGraphic = nullptr;
        m_workerModelFile = ArchiveFigure(figure, m_pDocument);
        m_bWorkerModelUnsaved = 0;
        // The manager keeps a copy made from the bytes, never the worker's pointer. Bytes and
        // figure then agree, which is why the unsaved flag is 0.
        m_pWorker3dsGraphic = ReadFigure(m_workerModelFile, m_pDocument);
    }
    m_nManForm = man->GetForm();
    return m_nManForm;
}

// Replaces the held figure with one loaded from the path. The manager is its parent and the
// document is set only while it loads and is placed; afterwards it is detached and marked as held.
// m_strWorker3dsFile is not changed here.
void CGLJobManager::LoadWorker3dsModel(CString path) {
    delete m_pWorker3dsGraphic;
    m_pWorker3dsGraphic = new CGL3DSGraphic(m_fWorker3dsPosX, m_fWorker3dsPosY, m_fWorker3dsPosZ, "", 0, m_pDocument);
    m_pWorker3dsGraphic->SetParent(this);
    m_pWorker3dsGraphic->LoadFile(path);
    PlaceWorkerFigure(m_pWorker3dsGraphic);
    m_pWorker3dsGraphic->SetDocument(nullptr);
    m_pWorker3dsGraphic->SetParent(nullptr);
    m_pWorker3dsGraphic->SetHeldAsFigure(1);
    // The archived bytes still hold the previous model, if there was one. This flag makes the next
    // worker that needs a figure trigger a new archiving.
    m_bWorkerModelUnsaved = 1;
}

// Sets the figure from the manager's values with Y and Z exchanged, for position, scale and
// rotation alike. The figure must not be null.
void CGLJobManager::PlaceWorkerFigure(CGL3DSGraphic* figure) {
    figure->SetPosition(m_fWorker3dsPosX, m_fWorker3dsPosZ, m_fWorker3dsPosY);
    // The worker scale is reduced by a factor of 1000 for the figure: the default 0.8 becomes
    // 0.0008.
    figure->SetScale(m_fWorkerScaleX * 0.001f, m_fWorkerScaleZ * 0.001f, m_fWorkerScaleY * 0.001f);
    figure->SetXRotation(m_fWorker3dsRotX);
    figure->SetYRotation(m_fWorker3dsRotZ);
    figure->SetZRotation(m_fWorker3dsRotY);
}

void CGLJobManager::SaveWorker3dsModelToMemory() {
    m_workerModelFile = ArchiveFigure(m_pWorker3dsGraphic, m_pDocument);
    m_bWorkerModelUnsaved = 0;
}

// Takes a snapshot for WorkerModelSettingsChanged. Both functions list the nine values in the same
// order, and a value added or moved in one must follow in the other.
void CGLJobManager::RememberWorkerModelSettings() {
    const float values[9] = {m_fWorkerScaleX,  m_fWorkerScaleY,  m_fWorkerScaleZ,  m_fWorker3dsPosX, m_fWorker3dsPosY,
                             m_fWorker3dsPosZ, m_fWorker3dsRotX, m_fWorker3dsRotY, m_fWorker3dsRotZ};
    for (int i = 0; i < 9; ++i) m_fPageWorkerModelValues[i] = values[i];
}

// Compares exactly, without tolerance, so the smallest difference counts as a change. The file
// name and the draw flag are not part of the comparison.
bool CGLJobManager::WorkerModelSettingsChanged() {
    const float values[9] = {m_fWorkerScaleX,  m_fWorkerScaleY,  m_fWorkerScaleZ,  m_fWorker3dsPosX, m_fWorker3dsPosY,
                             m_fWorker3dsPosZ, m_fWorker3dsRotX, m_fWorker3dsRotY, m_fWorker3dsRotZ};
    for (int i = 0; i < 9; ++i)
        if (m_fPageWorkerModelValues[i] != values[i]) return true;
    return false;
}

CString CGLJobManager::FormatFloat(float value) { return FormatProfileFloat(value); }

namespace {

// The generate-worker keys in their order, through one target (written or read).
void SyncWorkerDefaults(const ProfileTarget& t, CGLJobManager* m) {
    using M = CGLJobManager;
    // Stores flags strictly as 0 or 1, whatever true value is read.
    auto flag = [&](const char* key, int M::*member) {
        ProfileSyncBool(t, key, m, [member](M* e) { return e->*member; },
                        [member](M* e, BOOL on) { e->*member = on ? 1 : 0; }, m->*member ? TRUE : FALSE);
    };
    auto number = [&](const char* key, float M::*member) {
        ProfileSyncFloat(t, key, m, [member](M* e) { return e->*member; }, [member](M* e, float v) { e->*member = v; });
    };
    auto perMinute = [&](const char* key, float M::*member) {
        ProfileSyncPerMinute(t, key, m, [member](M* e) { return e->*member; },
                             [member](M* e, float v) { e->*member = v; });
    };
    // The key strings are the names under which values are stored, so a renamed key no longer
    // finds a value saved earlier. The 3DS settings and the worker form are not among them.
    flag("ManAutoGen", &M::m_bAutoGenerateWorkers);
    flag("ManAutoDel", &M::m_bAutoDeleteWorkers);
    flag("WorkerHT", &M::m_bWorkerHandyTerminal);
    perMinute("WorkerSpeed", &M::m_fWorkerWalkSpeed);
    number("Worker90RotationTime", &M::m_fWorkerTurnTime);
    ProfileSyncInt(t, "WorkerCapacity", m, [](M* e) { return e->m_nWorkerCapacity; },
                   [](M* e, int v) { e->m_nWorkerCapacity = v; });
    perMinute("WorkerForkPalletTransferSpeed", &M::m_fWorkerPalletMoveSpeed);
    flag("WorkerSmoothing", &M::m_bWorkerSmoothMove);
    number("WorkerSmoothingLength", &M::m_fWorkerSmoothDistance);
    number("WorkerPickUpTime", &M::m_fWorkerTakeTime);
    number("WorkerDeliverTime", &M::m_fWorkerPlaceTime);
    perMinute("WorkerForkSpeed", &M::m_fWorkerForkSpeed);
    flag("WorkerRunningTurn", &M::m_bWorkerMoveWhileTurning);
    flag("WorkerUsePenaltyTime", &M::m_bWorkerPickingLossTime);
    flag("WorkerEnableStreetGroup", &M::m_bUseAisleGroups);
    number("WorkerForkHeight", &M::m_fWorkerForkHeight);
    number("WorkerXScale", &M::m_fWorkerScaleX);
    number("WorkerYScale", &M::m_fWorkerScaleY);
    number("WorkerZScale", &M::m_fWorkerScaleZ);
    number("WorkerXLength", &M::m_fWorkerLoadOffsetX);
    number("WorkerZLength", &M::m_fWorkerLoadOffsetZ);
    number("WorkerYLength", &M::m_fWorkerLoadOffsetY);
    number("WorkerAvoidanceLength", &M::m_fWorkerAvoidDistance);
    static const char* const kComponents[3] = {"Red", "Green", "Blue"};
    for (int i = 0; i < 4; ++i)
        for (int c = 0; c < 3; ++c) {
            // Key numbers start at 1 while the table starts at 0: i = 3 and c = 1 give
            // WorkerColor_4_Green for m_fWorkerColor[3][1].
            const CString key = FormatString("WorkerColor_%d_%s", i + 1, kComponents[c]);
            ProfileSyncColorComponent(t, key.c_str(), m, [i, c](M* e) { return e->m_fWorkerColor[i][c]; },
                                      [i, c](M* e, float v) { e->m_fWorkerColor[i][c] = v; });
        }
}

} // namespace

// Writing and reading differ only in the last ProfileTarget argument, so both go through the same
// list of keys.
void CGLJobManager::WriteDefaultsToIni(CString section, CString file) {
    SyncWorkerDefaults(ProfileTarget(section, file, true), this);
}

void CGLJobManager::ReadDefaultsFromIni(CString section, CString file) {
    SyncWorkerDefaults(ProfileTarget(section, file, false), this);
}

// Supplies one callback for writing and one for reading. Each handles the caller's own keys first,
// then the worker keys in workerSection of the same path. They capture by reference, so they must
// not outlive this call.
void CGLJobManager::SyncWithWorkerDefaults(int write, const char* workerSection,
                                           const std::function<void(const CString& path, bool toFile)>& ownKeys) {
    SyncDefaultSection(
        write,
        [&](const CString& path) {
            ownKeys(path, true);
            WriteDefaultsToIni(workerSection, path);
        },
        [&](const CString& path) {
            ownKeys(path, false);
            ReadDefaultsFromIni(workerSection, path);
        });
}

// Applies only form, scale, draw flag and figure placement, and hands over a tool where one is
// due. An existing figure is repositioned, not replaced.
void CGLJobManager::ApplyWorkerSettings(CGLElement* worker) {
    auto* man = DynamicDownCast<CGLInstructionListMan>(worker);
    if (!man) return;
    man->SetForm(m_nManForm);
    man->m_bDraw3DS = m_bWorkerDraw3ds;
    man->SetScaleX(m_fWorkerScaleX);
    man->SetScaleY(m_fWorkerScaleY);
    man->SetScaleZ(m_fWorkerScaleZ);
    if (man->m_p3DSGraphic) PlaceWorkerFigure(man->m_p3DSGraphic);
    // A worker that already carries something keeps it, so applying the settings again does not
    // add a second tool to it.
    if (m_bWithCartMan && !man->GetCarriedObject()) GiveWorkerInitialTool(man);
}
