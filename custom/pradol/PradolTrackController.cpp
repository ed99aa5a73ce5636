/*
 * Runs a truck bay as a small cycle: Arrive shows the linked devices and marks a truck as present,
 * UpdateStep holds it until MustStay lets it go, then hides the devices and restarts the change
 * time. IsReady refuses the next truck until that time has passed. The device pointers are a cache
 * of the link map that FindDevices renews, so code using them relies on an earlier successful
 * search. While the bay has nothing to do it sleeps, and whatever changes its state from outside
 * has to wake it.
 */
#include "custom/pradol/PradolTrackController.h"

#include "core/ElementRoutines.h"
#include "core/GLBmfGraphicDevice.h"
#include "core/Message.h"
#include "core/ParameterList.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/EventLog.h"
#include "custom/pradol/PradolHotenController.h"
#include "custom/pradol/PradolLinks.h"
#include "custom/pradol/PradolPartSource.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/loads/sinks/GLPartSink.h"
#include "devices/stations/GLCageStation.h"
#include "fw/Archive.h"
#include "propsheet/ParameterSheetBuilder.h"
#include "text/LogText.h"

KX_IMPLEMENT_SERIAL(CPradolTrackController, CGLElement, VERSIONABLE_SCHEMA | 1)

namespace {
enum : int { kTimeUnit = 3 };
constexpr int kFloorIdRow = 1;
constexpr int kChangeTimeRow = 5;
}  // namespace

// The qualified call states that this class's Init runs: a virtual call in a constructor does not
// reach a further derived class.
CPradolTrackController::CPradolTrackController() { CPradolTrackController::Init(); }

// The controller base removes the held load and tells the parent.
CPradolTrackController::~CPradolTrackController() = default;

int CPradolTrackController::Init() {
    CPradolController::Init();
    m_nRecordVersion = kRecordVersion;
    m_nDirection = kArrival;
    m_bPresent = 0;
    m_nPendingPallets = 0;
    m_nTruckNumber = 0;
    m_nUseCount = 0;
    m_nFloorId = 1;
    m_fChangeTime = kDefaultChangeTime;
    m_fTimeSinceChange = kNoDepartureYet;
    return 0;
}

void CPradolTrackController::Serialize(CArchive& ar) {
    CGLElement::Serialize(ar);
    if (ar.IsStoring()) {
        // The reading branch depends on this order and these widths. A new value belongs at the
        // end, with a higher kRecordVersion and its own version test below.
        ar << int32_t(m_nRecordVersion) << int32_t(m_nFloorId) << m_fChangeTime;
    } else {
        int32_t version = 0;
        ar >> version;
        int32_t floorId = 1;
        float changeTime = kDefaultChangeTime;
        if (version >= 2) ar >> floorId;
        if (version >= 3) ar >> changeTime;
        m_nFloorId = floorId;
        m_fChangeTime = changeTime;
        // An older record counts as current once loaded, because the next save writes all fields
        // and must carry the version that matches them.
        m_nRecordVersion = kRecordVersion;
        if (auto* document = dynamic_cast<CKorvexDoc*>(ar.m_pDocument)) SetDocument(document);
    }
    SerializeNamedObjectMap(ar, m_mapNamed2, this);
}

void CPradolTrackController::BuildParameterList(CPtrList* list) {
    using C = CPradolTrackController;
    BuildTimedElementParameterList(list);
    AddIntParameter(list, "FloorID", &C::GetFloorId, &C::SetFloorId);
    AddFloatParameter(list, "ChangeTime", &C::GetChangeTime, &C::SetChangeTime);
}

int CPradolTrackController::EditProperties() {
    return EditTimedElementSheet("Truck Controller", "TruckController", [this](CParameterSheetBuilder& b) {
        b.SetParameterInt(kFloorIdRow, 0, "Floor ID", &m_nFloorId);
        b.SetParameterFloat(kChangeTimeRow, 0, "Change Time", &m_fChangeTime, kTimeUnit);
    });
}

// ---- Devices ----------------------------------------------------------------------------------------

int CPradolTrackController::FindDevices() {
    // The old source is remembered so that its berth can be released below if the link has gone.
    CPradolPartSource* previousSource = m_pPartSource;
    // All pointers are cleared first, so a device whose link was removed does not linger from the
    // last search.
    m_pTruck = nullptr;
    m_pPartSource = nullptr;
    m_pPartSink = nullptr;
    m_pSourceConveyor = nullptr;
    m_pSinkConveyor = nullptr;
    m_pCageStation = nullptr;
    // The order of the tests matters: the last branch takes any element of no known kind as the
    // truck. Linked conveyors are passed over there, since the two that count are found as
    // neighbours of the source and the sink. If several elements fit one role, the last one
    // visited is kept.
    ForEachLinkedElement(m_mapNamed2, [this](CGLElement* element) {
        if (dynamic_cast<CGLBmfGraphicDevice*>(element)) {
            m_pTruck = element;
        } else if (auto* source = dynamic_cast<CPradolPartSource*>(element)) {
            m_pPartSource = source;
            source->SetBerth(this);
            m_pSourceConveyor = dynamic_cast<CGLConveyer*>(source->GetNextDevice());
        } else if (auto* sink = dynamic_cast<CGLPartSink*>(element)) {
            m_pPartSink = sink;
            m_pSinkConveyor = dynamic_cast<CGLConveyer*>(sink->GetPreviousDevice());
        } else if (auto* station = dynamic_cast<CGLCageStation*>(element)) {
            m_pCageStation = station;
        } else if (!dynamic_cast<CGLConveyer*>(element) && !dynamic_cast<CPradolHotenController*>(element)) {
            m_pTruck = element;
        }
    });
    // A source no longer linked here no longer asks for workers for this bay.
    if (previousSource && previousSource != m_pPartSource && previousSource->GetBerth() == this)
        previousSource->SetBerth(nullptr);
    // Only the first gap in this order is reported. The cage station is not checked, as a bay can
    // work without it.
    const char* missing = !m_pTruck            ? "トラックが接続されていない"
                          : !m_pPartSource     ? "パートソースが接続されていない"
                          : !m_pPartSink       ? "パートシンクが接続されていない"
                          : !m_pSourceConveyor ? "パートソースの次にコンベアが接続されていない"
                          : !m_pSinkConveyor   ? "パートシンクの前にコンベアが接続されていない"
                                               : nullptr;
    if (!missing) return 1;
    if (m_pDocument) m_pDocument->LogElementEvent(EVENT_LEVEL_ERROR, EVENT_SYSTEM_MSG, this, LogTextError(missing));
    return 0;
}

int CPradolTrackController::IsReady(CGLElement** loadingPlace, CGLElement** sinkConveyor) {
    WakeUp();  // brings the clock up to date
    // The time is tested first, so during the change time no search is made and no error event
    // arises from it. With a change time of 30, a bay 12 seconds after a departure answers 0.
    if (m_fTimeSinceChange < m_fChangeTime || !FindDevices() || m_bPresent) return 0;
    if (loadingPlace)
        *loadingPlace = m_pCageStation ? static_cast<CGLElement*>(m_pCageStation) : m_pSourceConveyor;
    if (sinkConveyor) *sinkConveyor = m_pSinkConveyor;
    return 1;
}

// Searches anew on each call, unlike the two getters below, which return what the last search
// found.
CPradolPartSource* CPradolTrackController::GetPartSource() { return FindDevices() ? m_pPartSource : nullptr; }

CGLElement* CPradolTrackController::GetCageStation() const { return m_pCageStation; }

CGLElement* CPradolTrackController::GetLineConveyor() const { return m_pSourceConveyor; }

void CPradolTrackController::ShowDevices(int visible) {
    for (CGLElement* device : {m_pTruck, static_cast<CGLElement*>(m_pPartSource), static_cast<CGLElement*>(m_pPartSink),
                               static_cast<CGLElement*>(m_pSourceConveyor), static_cast<CGLElement*>(m_pSinkConveyor)})
        if (device) device->SetVisible(visible);
}

CString CPradolTrackController::TruckName(bool padded) const {
    const CString prefix = m_nDirection == kArrival ? "HOTEN_NYUKO_" : "HOTEN_SYUKO_";
    // Adding 100000 supplies the leading zeros: 42 becomes 100042, whose last five digits are
    // 00042; unpadded it stays 42. Of a longer number only the last five digits remain in both
    // cases.
    return prefix + FormatString("%d", padded ? m_nTruckNumber + 100000 : m_nTruckNumber).Right(5);
}

void CPradolTrackController::Arrive(int direction, int truckNumber) {
    // A bay that is not ready keeps the number of the truck standing there.
    if (!IsReady()) return;
    m_nTruckNumber = truckNumber;
    m_nDirection = direction;
    ShowDevices(1);
    m_bPresent = 1;
    // The count starts again at 0, so pallets of a departing truck must be added after this call.
    // Until some are added, nothing holds that truck at the next step.
    m_nPendingPallets = 0;
    LogDeviceEvent(nullptr, ",HOTEN_VISIBLE," + TruckName(false));
}

// ---- Run ----------------------------------------------------------------------------------------------

bool CPradolTrackController::MustStay() {
    // Only a count of exactly 0 releases a departing truck, so every pallet added needs its own
    // message.
    if (m_nDirection != kArrival) return m_nPendingPallets != 0;
    // A source that is missing, switched off or busy keeps the truck, since more loads may still
    // have to come out of it.
    if (!m_pPartSource || m_pPartSource->IsPowerOff() || m_pPartSource->IsBusy()) return true;
    if (m_pSourceConveyor && m_pSourceConveyor->GetLoadCount() > 0) return true;
    return m_pCageStation && m_pCageStation->IsOccupied();
}

BOOL CPradolTrackController::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    // Without power the step ends before the clock, which then stands still.
    if (!CGLElement::UpdateStep(dt, logFlag, source) || !GetPower()) return 0;
    m_fTimeSinceChange += dt;
    if (!m_bPresent) {
        // Only the clock runs until the next truck is announced (Arrive wakes the bay).
        FallAsleep();
        return 0;
    }
    // An arriving truck keeps the bay awake, because its source, conveyor and cage station are
    // asked again at each step.
    if (MustStay()) {
        // A departing truck waits for its pallets' messages, which wake the bay.
        if (m_nDirection != kArrival) FallAsleep();
        return 0;
    }
    // The change time counts from the departure, so the clock is set back here and not in Arrive.
    // This is the only step that returns 1.
    m_fTimeSinceChange = 0.0f;
    ShowDevices(0);
    m_bPresent = 0;
    LogDeviceEvent(nullptr, ",HOTEN_INVISIBLE," + TruckName(true));
    return 1;
}

void CPradolTrackController::CatchUpIdleSteps(float dt, long long passes) {
    // The clock ran on while the bay slept (a switched-off bay's clock stands), added pass by pass
    // as the awake steps would have.
    if (!GetPower()) return;
    // Repeated float additions can round differently from one product of dt and passes, and
    // IsReady compares this sum with the change time.
    for (long long pass = 0; pass < passes; ++pass) m_fTimeSinceChange += dt;
}

void CPradolTrackController::ReceiveMessage(std::unique_ptr<CMessage> message) {
    if (!message) return;
    if (message->GetCommand() == "PALLET_DELETED") {
        // A bay waiting for its pallets is asleep; without waking it no step would notice that the
        // count has reached 0.
        WakeUp();
        --m_nPendingPallets;
    }
}

BOOL CPradolTrackController::Reset() {
    WakeUp();
    // The search comes before any change: if a device is missing, the truck state stays as it was,
    // and otherwise ShowDevices hides the devices linked now.
    if (!FindDevices()) return 0;
    CGLElement::Reset();
    m_bPresent = 0;
    m_nPendingPallets = 0;
    ShowDevices(0);
    m_nUseCount = 0;
    return 1;
}

// ---- Removal ------------------------------------------------------------------------------------------

bool CPradolTrackController::ForgetDevice(CGLElement* element) {
    return ForgetLinkedElement(element, m_pTruck, m_pPartSource, m_pPartSink, m_pSourceConveyor, m_pSinkConveyor,
                               m_pCageStation);
}

void CPradolTrackController::RemoveReference(CGLElement* element) {
    // The bay's own pointers are dropped before the base class deals with the element, so none
    // still points to it afterwards.
    ForgetDevice(element);
    CPradolController::RemoveReference(element);
}
