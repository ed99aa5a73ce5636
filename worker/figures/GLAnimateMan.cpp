/*
 * Runs a worker as a state machine that UpdateStep advances: when not busy it takes one script
 * line, which sets device links, pending flags and m_bBusy, and m_nMotionState then carries the
 * order out over later steps. A pickup moves on only when the source calls GetEntrySpace, which
 * first starts the walk and later offers room, and then AcceptLoad; a delivery makes the same two
 * calls on the next device. The free functions hold the script and walking logic without needing
 * this class. Open scripts sit in tables shared by the workers, so close them through
 * CloseWorkerScript.
 */
#include "worker/figures/GLAnimateMan.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "core/CarryPoints.h"
#include "core/ElementRoutines.h"
#include "core/InstanceCounters.h"
#include "core/doc/AddDeviceTable.h"
#include "core/doc/KorvexDoc.h"
#include "core/doc/ModelFolder.h"
#include "core/log/EventLog.h"
#include "fw/Path.h"
#include "fw/ui/UiHost.h"
#include "text/LogText.h"
#include "worker/figures/WorkerArmSteps.h"

KX_IMPLEMENT_SERIAL(CGLAnimateMan, CGLElement, VERSIONABLE_SCHEMA | 1)

// Command 32945 places a script-driven worker at the clicked point.
static const AddDeviceOperation kAddAnimateMan(32945, [](const AddDevicePlacement& p) -> CGLElement* {
    return new CGLAnimateMan(p.x, p.y, p.z, p.name, p.number, p.document);
});

namespace {

constexpr double kPi = 3.14159265358979323846;
// A line of the script holds at most this many characters with its line break.
constexpr int kLinePiece = 255;
// The arms turn this far per step and count as in a pose within the tolerance.
constexpr float kArmStep = 20.0f;
// Wider than kArmStep on purpose: an arm still outside the tolerance is more than 23 degrees away,
// so a 20 degree step cannot carry it past the pose and set it swinging to and fro.
constexpr float kArmTolerance = 23.0f;
// A walk ends when one more step would reach the target within this distance.
constexpr float kArrivalSlack = 0.001f;

// The scripts held open by a worker: a script is read by one worker at a time.
std::set<std::string>& OpenScripts() {
    static std::set<std::string> scripts;
    return scripts;
}

std::string ScriptKey(const CString& path) {
    std::error_code ec;
    // Different spellings of one path, such as one with a "./" in it, must give the same key, or
    // two workers could open the same script. If the path cannot be resolved, the spelling itself
    // is the key.
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(path.str(), ec);
    return ec ? path.str() : canonical.string();
}

// The script key of each open file, so that closing releases the one it took.
std::map<FILE*, std::string>& ScriptKeys() {
    static std::map<FILE*, std::string> keys;
    return keys;
}

// Whether one more step from the new coordinate reaches the target on that axis.
bool AxisArrives(float position, float velocity, float dt, float target) {
    // The position passed in has already been moved this step, so this looks one step ahead. With
    // target 5, velocity 1 and dt 0.5, a worker now at 4.5 arrives (next is 5.0), while one at 4.0
    // does not. A zero velocity takes the first branch and arrives if the position is already at
    // the target.
    const float next = position + dt * velocity;
    return velocity >= 0.0f ? next >= target - kArrivalSlack : next <= target + kArrivalSlack;
}

} // namespace

void RemoveHeldWorkerLoad(CKorvexDoc* document, CGLElement*& load) {
    if (!load) return;
    CObList held{10};
    held.AddTail(load);
    // The parameter refers to the caller's own pointer, so that pointer is already null while the
    // removal runs.
    load = nullptr;
    RemoveListedElements(document, held, TRUE);
}

CGLAnimateMan::CGLAnimateMan() {
    // The Init of this class does not call the base one, so the base must go first; the speed and
    // scale set by this class then have the last word.
    CGLElement::Init();
    CGLAnimateMan::Init();
}

CGLAnimateMan::CGLAnimateMan(float x, float y, float z, const CString& name, int number, CKorvexDoc* document)
    : CGLAnimateMan() {
    // The delegated constructor has already run Init, so the sizes, speed, scale and arm poses set
    // from here on win over the stored defaults.
    PlaceNewElement(this, x, y, z, name, number, document);
    SetXRotation(0.0f), SetYRotation(0.0f), SetZRotation(0.0f);
    m_fLength = 1.3f, m_fWidth = 1.2f, m_fHeight = 0.3f;
    m_fEntrySpace = 1.2f;
    SetUniformScale(1.0f);
    SetSpeed(1.1f);
    SetDrawable(1);
    m_fRestShoulderAngle = 200.0f, m_fRestElbowAngle = -130.0f;
    m_fPickShoulderAngle = 130.0f, m_fPickElbowAngle = -10.0f;
    m_fDeliverShoulderAngle = 110.0f, m_fDeliverElbowAngle = -10.0f;
    m_fShoulderAngle = 200.0f, m_fElbowAngle = -130.0f;
}

CGLAnimateMan::~CGLAnimateMan() {
    // While the document is closing, neither the loads nor the linked elements are touched; the
    // list is just emptied and the script released. Otherwise the loads leave the model with the
    // worker, and its group and parent drop their references to it.
    if (m_pDocument && !m_pDocument->IsClosing()) {
        CObList carried{10};
        carried.AddTail(m_lstChildren);
        m_lstChildren.RemoveAll();
        RemoveListedElements(m_pDocument, carried, TRUE);
        if (m_pGroup) m_pGroup->RemoveReference(this);
        if (m_pParent) m_pParent->RemoveReference(this);
    }
    m_lstChildren.RemoveAll();
    CloseScript();
}

int CGLAnimateMan::Init() {
    m_strDataFileName = ".\\animate_man1.dat";
    CloseScript();
    m_bBusy = m_bDeliverPending = m_bGotoPending = 0;
    m_fRestShoulderAngle = 150.0f, m_fRestElbowAngle = -70.0f;
    m_fPickShoulderAngle = 180.0f, m_fPickElbowAngle = -20.0f;
    m_fDeliverShoulderAngle = 140.0f, m_fDeliverElbowAngle = -20.0f;
    m_fShoulderAngle = 150.0f, m_fElbowAngle = -70.0f;
    m_fVelocityX = m_fVelocityZ = 0.0f;
    m_fBoxXPosn = 0.0f, m_fBoxYPosn = 0.0f, m_fBoxZPosn = 0.5f;
    m_nAnimationValue = 0;
    m_nMotionState = kIdle;
    m_nRecordVersion = 1;
    m_nForm = 0;
    m_fStackHeight = 0.0f;
    m_fColor1R = 0.5f, m_fColor1G = 0.9f, m_fColor1B = 1.0f;
    m_fColor2R = 0.7f, m_fColor2G = 0.5f, m_fColor2B = 0.5f;
    m_fColor3R = 0.2f, m_fColor3G = 0.3f, m_fColor3B = 0.3f;
    SetSpeed(1.1f);
    SetUniformScale(1.0f);
    // Comes last so that the stored class defaults can replace the values set above; holding Ctrl
    // keeps the built-in ones.
    if (!GetUiHost().IsCtrlHeld()) SyncDefaultParameters(0);
    return 0;
}

CGLElement* CGLAnimateMan::CreateInstance() {
    const int count = NextElementInstanceCount();
    return new CGLAnimateMan(0.0f, 0.0f, 0.0f, FormatInstanceName("MAN_", count), count, nullptr);
}

void CGLAnimateMan::Copy(CGLElement* target) {
    CGLElement::Copy(target);
    if (auto* other = dynamic_cast<CGLAnimateMan*>(target)) other->m_nForm = m_nForm;
}

// ---- Script -------------------------------------------------------------------------------------

FILE* OpenWorkerScript(const CKorvexDoc* document, const CString& dataFileName) {
    const CString path = ModelFilePath(document, dataFileName);
    const std::string key = ScriptKey(path);
    // Null means either that a worker holds the script or that it cannot be opened. The key is
    // entered only after a successful open, so a failed attempt blocks nobody.
    if (OpenScripts().count(key)) return nullptr;
    FILE* file = std::fopen(path.c_str(), "r");
    if (!file) return nullptr;
    OpenScripts().insert(key);
    ScriptKeys()[file] = key;
    return file;
}

void CloseWorkerScript(FILE*& file) {
    if (!file) return;
    // The entries go before the file is closed, because the pointer is the map key and a later
    // open may return the same address. The caller's pointer ends up null, which makes a second
    // close do nothing.
    auto found = ScriptKeys().find(file);
    if (found != ScriptKeys().end()) {
        OpenScripts().erase(found->second);
        ScriptKeys().erase(found);
    }
    std::fclose(file);
    file = nullptr;
}

bool ReadWorkerScriptLine(FILE* file, CString& line) {
    char buffer[kLinePiece + 1] = {};
    // A line longer than the buffer comes out in pieces: the rest is returned by the next call as
    // if it were a line of its own. A last line without a line break still counts, and a blank
    // line gives true with empty text.
    if (!file || !std::fgets(buffer, sizeof buffer, file)) return false;
    size_t n = std::strlen(buffer);
    // The line break as text mode gives it: "\r\n" and "\n" alike.
    if (n > 0 && buffer[n - 1] == '\n') buffer[--n] = '\0';
    if (n > 0 && buffer[n - 1] == '\r') buffer[--n] = '\0';
    line = buffer;
    return true;
}

void SplitWorkerScriptLine(const CString& line, CString& keyword, CString& argument) {
    // "GOTO,Table1,5" gives the keyword "GOTO" and the argument "Table1". Spaces are not trimmed,
    // so a blank after the comma becomes part of the device name.
    const int comma = line.Find(',');
    keyword = comma < 0 ? line : line.Left(comma);
    argument.Empty();
    if (comma < 0) return;
    argument = line.Mid(comma + 1);
    const int second = argument.Find(',');
    if (second >= 0) argument = argument.Left(second);
}

float PickShoulderAngleFor(const CString& source) {
    // Only the first 16 characters count, the length of both names compared, so
    // "OVREL_SOURCE_BOX2" also gets 170. Any other name gets 130.
    const CString head = source.Left(16);
    return head == "OVREL_SOURCE_BOX" ? 170.0f : head == "OVREL_SOURCE_LID" ? 60.0f : 130.0f;
}

bool CGLAnimateMan::OpenScript() {
    m_scriptFile = OpenWorkerScript(m_pDocument, m_strDataFileName);
    return m_scriptFile != nullptr;
}

void CGLAnimateMan::CloseScript() {
    m_bScriptOpen = 0;
    CloseWorkerScript(m_scriptFile);
}

bool CGLAnimateMan::ReadScriptLine(CString& line) { return ReadWorkerScriptLine(m_scriptFile, line); }

bool RunWorkerScriptLine(CKorvexDoc* document, const CString& line,
                         const std::function<void(CGLElement* device, bool isGoto)>& walkTo,
                         const std::function<void(CGLElement* device, const CString& source)>& pickFrom) {
    CString keyword, argument;
    SplitWorkerScriptLine(line, keyword, argument);
    // Null when there is no document, no argument or no such element. Walk and power lines then do
    // nothing yet still count as carried out, while a PICKUP is passed on with the null.
    CGLElement* device = (document && !argument.IsEmpty()) ? document->FindElementByName(argument) : nullptr;
    if (keyword == "GOTO" || keyword == "DELIVER") {
        if (device) walkTo(device, keyword == "GOTO");
        return true;
    }
    if (keyword == "PICKUP") {
        pickFrom(device, argument);
        return true;
    }
    if (keyword == "POWER_ON" || keyword == "POWER_OFF") {
        // The qualified call runs the base SetPower even if the device's class overrides it.
        if (device) device->CGLElement::SetPower(keyword == "POWER_ON" ? 1 : 0);
        return true;
    }
    return false;
}

bool CGLAnimateMan::RunScriptLine(const CString& line) {
    return RunWorkerScriptLine(
        m_pDocument, line,
        [this](CGLElement* device, bool isGoto) {
            // Both ends of the link are set, so worker and device know each other. The device is
            // not null here, as walkTo is called only for one that was found.
            SetNextDevice(device);
            device->SetPreviousDevice(this);
            (isGoto ? m_bGotoPending : m_bDeliverPending) = 1;
            m_bBusy = 1;
        },
        [this](CGLElement* device, const CString& source) {
            // An unknown source leaves the old link as it was, but the worker still becomes busy
            // and waits for some sender to call GetEntrySpace. The pick angle goes by the name as
            // written, found or not.
            if (device) {
                SetPreviousDevice(device);
                device->SetNextDevice(this);
            }
            m_fPickShoulderAngle = PickShoulderAngleFor(source);
            m_fPickElbowAngle = -10.0f;
            m_bBusy = 1;
        });
}

// ---- Motion -------------------------------------------------------------------------------------

float HeadingTowards(float x, float z, float px, float pz, float current, float plusZHeading) {
    // Unequal x also keeps the division from failing. From (0, 0), the point (1, 1) gives -45;
    // (-1, 1) gives 45 from the arctangent, plus 180, so 225. The arctangent alone cannot tell a
    // point from its opposite.
    if (px != x) {
        double heading = -std::atan(double(pz - z) / double(px - x)) * 180.0 / kPi;
        if (px < x) heading += 180.0;
        return float(heading);
    }
    if (pz > z) return plusZHeading;
    if (pz < z) return 90.0f;
    return current;
}

void CGLAnimateMan::FaceTowards(float px, float pz) {
    // 270 matches the formula's limit of -90 for a point straight along +z, written as a positive
    // angle.
    SetYRotation(HeadingTowards(GetX(), GetZ(), px, pz, GetYRotation(), 270.0f));
}

void CGLAnimateMan::SetUpWalk(float tx, float tz) {
    m_fRefPointX = tx, m_fRefPointZ = tz;
    FaceTowards(tx, tz);
    AimVelocityAtTarget();
}

void AimWorkerVelocity(CGLElement* worker, float tx, float tz, float& vx, float& vz) {
    const float dx = tx - worker->GetX(), dz = tz - worker->GetZ();
    const float d = std::sqrt(dx * dx + dz * dz);
    // Without this test a worker standing on its target would divide by zero. Otherwise the speed
    // is shared out by direction: dx 3, dz 4 and speed 1.1 give d 5 and a velocity of 0.66 and
    // 0.88.
    if (d == 0.0f) {
        vx = vz = 0.0f;
        return;
    }
    vx = worker->GetSpeed() * dx / d;
    vz = worker->GetSpeed() * dz / d;
}

void CGLAnimateMan::AimVelocityAtTarget() {
    AimWorkerVelocity(this, m_fRefPointX, m_fRefPointZ, m_fVelocityX, m_fVelocityZ);
}

bool AdvanceWorkerWalk(CGLElement* worker, float dt, float vx, float vz, float targetX, float targetZ) {
    const float x = worker->GetX() + dt * vx, z = worker->GetZ() + dt * vz;
    worker->SetX(x), worker->SetZ(z);
    // Both axes must arrive, so a walk along one axis is not ended by the other, which stands at
    // its target from the start. The worker is then set exactly on the target, which removes the
    // rounding error of the steps.
    if (!AxisArrives(x, vx, dt, targetX) || !AxisArrives(z, vz, dt, targetZ)) return false;
    worker->SetX(targetX), worker->SetZ(targetZ);
    return true;
}

bool CGLAnimateMan::AdvanceWalk(float dt) {
    return AdvanceWorkerWalk(this, dt, m_fVelocityX, m_fVelocityZ, m_fRefPointX, m_fRefPointZ);
}

bool CGLAnimateMan::MoveArmsTowards(float shoulder, float elbow) {
    // No dt is passed, so the arms turn by a fixed angle per call and their speed depends on the
    // number of steps, not on the simulated time.
    return StepArmAnglesTowards(m_fShoulderAngle, m_fElbowAngle, shoulder, elbow, kArmStep, kArmTolerance);
}

BOOL CGLAnimateMan::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    // With the power off nothing below runs, but state, velocity and target are kept, so a walk
    // carries on once power is back.
    if (!CGLElement::UpdateStep(dt, logFlag, source) || IsPowerOff()) return 0;
    if (!m_bBusy) {
        if (!m_bScriptOpen) {
            // m_bScriptOpen stays 0 on failure, so opening is tried and logged again at the next
            // step. A script held by another worker ends up here too.
            if (!OpenScript()) {
                if (m_pDocument) m_pDocument->LogElementEvent(EVENT_LEVEL_ERROR, EVENT_FILE_OPEN, this, " is not specified.");
                return 0;
            }
            m_bScriptOpen = 1;
            m_nMotionState = kIdle;
        }
        CString line;
        // At the end of the script this returns 0 on each further step, as only closing the
        // script, for example by Reset, lets it start from the top. An unknown keyword ends just
        // this step; the next one reads the following line.
        if (!ReadScriptLine(line)) return 0;
        if (!RunScriptLine(line)) return 0;
    }
    // The tests below follow the order of the work, so one call can pass through several states:
    // on arrival the arms already make their first move. Reordering them would add idle steps.
    if (m_nMotionState == kWalkToSource && AdvanceWalk(dt)) {
        m_nMotionState = kArmsToPick;
        if (m_pPreviousDevice) {
            float px = 0, py = 0, pz = 0;
            m_pPreviousDevice->GetPosition(&px, &py, &pz);
            FaceTowards(px, pz);
        }
    }
    if (m_nMotionState == kArmsToPick && MoveArmsTowards(m_fPickShoulderAngle, m_fPickElbowAngle))
        m_nMotionState = kReadyToTake;
    if (m_nMotionState == kArmsBackWithLoad && MoveArmsTowards(m_fRestShoulderAngle, m_fRestElbowAngle)) {
        m_nMotionState = kIdle;
        // The source is let go only now, with the arms back at rest. Clearing m_bBusy lets the
        // next step read a line, so several PICKUP lines in a row build up a stack before a
        // DELIVER.
        DetachFromPreviousDevice();
        m_bBusy = 0;
    }
    // A GOTO walks with or without a load, whereas a DELIVER waits until something is carried.
    const bool walkToNext = m_pNextDevice && m_nMotionState == kIdle &&
                            (m_bGotoPending || (!m_lstChildren.IsEmpty() && m_bDeliverPending));
    if (walkToNext) {
        float tx = 0, ty = 0, tz = 0;
        m_pNextDevice->GetCenterPosition(&tx, &ty, &tz);
        SetUpWalk(tx, tz);
        // Only the deliver flag is cleared at the start. m_bGotoPending must last until arrival,
        // where it decides between ending the order and raising the arms to hand over.
        m_bDeliverPending = 0;
        m_nMotionState = kWalkToNext;
    }
    if (m_nMotionState == kWalkToNext && AdvanceWalk(dt)) {
        m_nMotionState = kArmsToDeliver;
        if (m_bGotoPending) {
            m_nMotionState = kIdle;
            m_bBusy = m_bGotoPending = 0;
        } else if (m_pNextDevice) {
            float px = 0, py = 0, pz = 0;
            m_pNextDevice->GetPosition(&px, &py, &pz);
            FaceTowards(px, pz);
        }
    }
    if (m_nMotionState == kArmsToDeliver && MoveArmsTowards(m_fDeliverShoulderAngle, m_fDeliverElbowAngle))
        m_nMotionState = kHandingOver;
    if (m_nMotionState == kHandingOver && m_pNextDevice && !m_lstChildren.IsEmpty()) {
        // One load is offered per step, the one taken first. If the device has too little room or
        // refuses, it stays at the head and is offered again next step. The comparison is strict:
        // a load of 1.2 does not fit a space of 1.2.
        auto* load = static_cast<CGLElement*>(m_lstChildren.GetHead());
        load->SetX(0.0f), load->SetZ(0.0f), load->SetY(0.0f);
        const float space = m_pNextDevice->GetEntrySpace(this, load);
        if (load->GetLength() < space && m_pNextDevice->AcceptLoad(load)) m_lstChildren.RemoveValue(load);
        // The stack height returns to 0 only when the last load is gone. No pickup can come in
        // between, because AcceptLoad refuses in this state.
        if (m_lstChildren.IsEmpty()) {
            m_nMotionState = kArmsBackEmpty;
            m_fStackHeight = 0.0f;
        }
    }
    if (m_nMotionState == kArmsBackEmpty && MoveArmsTowards(m_fRestShoulderAngle, m_fRestElbowAngle)) {
        m_nMotionState = kIdle;
        m_bBusy = 0;
    }
    return 1;
}

// ---- Hand-over ----------------------------------------------------------------------------------

float CGLAnimateMan::GetEntrySpace(CGLElement* sender, CGLElement* /*load*/) {
    // This query has a side effect: asked while idle, it sends the worker to the sender and
    // answers 0. Further calls during the walk also get 0 and do not restart it; room is offered
    // once the arms are in the pick pose.
    if (!m_pLoad && m_nMotionState == kReadyToTake && !IsPowerOff() && sender) return m_fLength;
    if (m_nMotionState != kIdle || IsPowerOff() || !sender) return 0.0f;
    m_nMotionState = kWalkToSource;
    float tx = 0, ty = 0, tz = 0;
    sender->GetConnectionPosition(this, &tx, &ty, &tz);
    // Set even when the worker already stands there, because AdvanceWalk tests against this point.
    // With an old target and zero velocity the walk might never end.
    m_fRefPointX = tx, m_fRefPointZ = tz;
    if (tx != GetX() || tz != GetZ()) {
        SetUpWalk(tx, tz);
    } else {
        m_fVelocityX = m_fVelocityZ = 0.0f;
    }
    return 0.0f;
}

BOOL CGLAnimateMan::AcceptLoad(CGLElement* load) {
    if (!load || m_pLoad || m_nMotionState != kReadyToTake) return 0;
    if (m_pDocument) m_pDocument->LogElementEvent(EVENT_LEVEL_INFO, EVENT_ARRIVE, this, LogTextArrivedAtHere(load->GetName()));
    // Each load rests on those below it: heights 0.2 and 0.3 put the first at 0 and the second at
    // 0.2, leaving a stack height of 0.5.
    load->SetX(0.0f), load->SetZ(0.0f), load->SetY(m_fStackHeight);
    m_fStackHeight += load->GetHeight();
    load->CGLElement::SetParent(this);
    load->SetStatusValue(0);
    m_lstChildren.AddTail(load);
    // Leaving kReadyToTake limits each pickup to one load.
    m_nMotionState = kArmsBackWithLoad;
    return 1;
}

// ---- Links and reset ----------------------------------------------------------------------------

BOOL CGLAnimateMan::Reset() {
    m_nMotionState = kIdle;
    m_bBusy = m_bDeliverPending = m_bGotoPending = 0;
    // Closing also clears m_bScriptOpen, so the next step opens the script again and starts at its
    // first line.
    CloseScript();
    DetachFromPreviousDevice();
    DisconnectNextDevice(m_pNextDevice);
    m_lstChildren.RemoveAll();
    return 1;
}

bool ForgetHeldLoad(CGLElement*& load, int& state, CGLElement* element) {
    // The null test matters when nothing is held: a null element would equal the null load and set
    // a working worker to idle.
    if (!element || element != load) return false;
    load = nullptr;
    state = 0;
    return true;
}

void CGLAnimateMan::RemoveReference(CGLElement* element) {
    ForgetHeldLoad(m_pLoad, m_nMotionState, element);
    CGLElement::RemoveReference(element);
}

void CGLAnimateMan::GetHandPosition(float* x, float* y, float* z) {
    double a = 0, b = 0, c = 0;
    // Uses fixed angles, equal to the rest pose set by Init, so the point does not follow the arms
    // as they move.
    ComputeArmReach(&a, &b, &c, 150.0f, -70.0f);
    const float s = GetUniformScale();
    float a1 = s * float(a) - m_fBoxZPosn;
    const float b1 = s * float(b) + m_fBoxYPosn;
    float c1 = s * float(c) + m_fBoxXPosn;
    // Moves the point forward by half the length of the first load taken.
    if (!m_lstChildren.IsEmpty()) c1 += static_cast<CGLElement*>(m_lstChildren.GetHead())->GetLength() / 2.0f;
    // The added 90 degrees make c1 the forward distance: at rotation 0 the result is x = c1 and z
    // = -a1, in line with HeadingTowards, where 0 faces +x.
    const double t = (double(GetYRotation()) + 90.0) * kPi / 180.0;
    *x = float(std::sin(t) * c1 + std::cos(t) * a1);
    *z = float(std::sin(-t) * a1 + std::cos(t) * c1);
    *y = b1;
}
