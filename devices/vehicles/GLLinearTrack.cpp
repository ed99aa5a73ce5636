// The rail shuttle: construction and defaults, the drive settings, job intake and the questions the
// system asks, double mode, reset, deleted references and the shuttle's retirement.
#include "devices/vehicles/GLLinearTrack.h"

#include "core/ElementContextMenus.h"
#include "core/Message.h"
#include "core/doc/KorvexDoc.h"
#include "custom/pradol/ReturnControlMessage.h"
#include "devices/vehicles/GLLinearTrackSystem.h"
#include "fw/ui/UiHost.h"
#include "text/LogText.h"

KX_IMPLEMENT_SERIAL(CGLLinearTrack, CGLElement, VERSIONABLE_SCHEMA | 1)

CGLLinearTrack::CGLLinearTrack() { CGLLinearTrack::Init(); }

CGLLinearTrack::CGLLinearTrack(float x, float y, float z, CString name, int number, CKorvexDoc* document,
                               CGLElement* system)
    : CGLLinearTrack() {
    SetPosition(x, y, z);
    SetDeviceNameEx(name, FALSE);
    SetElementNumberOnly(number);
    SetDocument(document);
    SetParent(system);
}

CGLLinearTrack::~CGLLinearTrack() {
    for (CObList* list : {&m_lstWork1, &m_lstWork2})
        while (!list->IsEmpty()) delete static_cast<CMessage*>(list->RemoveHead());
}

int CGLLinearTrack::Init() {
    CGLElement::Init();
    m_fLength = m_fWidth = m_fHeight = 1.0f;
    SetColor1(0.5f, 0.1f, 0.5f);
    SetColor2(0.1f, 0.8f, 0.1f);
    SetColor3(0.0f, 0.25f, 0.0f);
    m_nLevel = 1;
    SetDefaults();
    if (!GetUiHost().IsCtrlHeld()) SyncDefaultParameters(0);
    RecomputeMotion();
    return 1;
}

void CGLLinearTrack::SetDefaults() {
    m_bTransfer1 = m_bTransfer2 = 0;
    m_nReserved1 = m_nReserved2 = 0;
    m_bShipJob1 = m_bStoreJob1 = m_bSide1 = 0;
    m_bShipJob2 = m_bStoreJob2 = m_bSide2 = 0;
    m_fTarget1 = m_fTarget2 = 0.0f;
    m_nState = m_nDeckState1 = m_nDeckState2 = 0;
    m_nBayCount = 0;
    m_fPosition = 0.0f;
    m_fBarDiameter = 0.1f;
    m_fRailLength = 10.0f;
    m_fRailHeight = 0.2f;
    m_fRailWidth = 0.9f;
    m_fShuttleHeight = 0.2f;
    m_fShuttleLength = 1.2f;
    m_fPlatformLength = 0.6f;
    m_fBaseThickness = 0.05f;
    m_fShuttleWidth = 1.1f;
    m_fSpeed = 4.3333335f;
    m_fTakeTime = m_fPutTime = 1.0f;
    m_fAcceleration = 1.2f;
    m_fSlowLength = 0.05f;
    m_fSlowTime = 1.0f;
    m_fFork1 = m_fFork2 = 0.0f;
    m_fCellHeight = 0.5f;
    m_fReserved3 = m_fReserved4 = 0.0f;
    m_fRailPosition = 1.0f;
    m_fRailLevelPosition = -0.1f;
    m_nClassVersion = kRecordVersion;
}

void CGLLinearTrack::RecomputeMotion() {
    if (m_fSpeed <= 0.0f) m_fSpeed = 0.5f;
    if (m_fSlowTime <= 0.0f) m_fSlowTime = 0.8f;
    if (m_fSlowLength <= 0.0f) m_fSlowLength = 0.2f;
    if (m_fAcceleration <= 0.0f) m_fAcceleration = 1.0f;
    if (m_fTakeTime <= 0.0f) m_fTakeTime = 0.0f;
    if (m_fPutTime <= 0.0f) m_fPutTime = 0.0f;
    if (GetTrackMember()) {
        if (m_fShuttleHeight < m_fCellHeight) m_fShuttleHeight = m_fCellHeight * 1.3333334f;
    } else if (m_fShuttleHeight > m_fCellHeight) {
        m_fShuttleHeight = m_fCellHeight * 0.33333334f;
    }
    m_motion.SetProfile(m_fSpeed, m_fAcceleration, m_fSlowLength, m_fSlowTime);
    m_fRetractSpeed = m_fTakeTime > 0.0f ? m_fShuttleWidth * 2.0f / m_fTakeTime : 100.0f;
    m_fExtendSpeed = m_fPutTime > 0.0f ? m_fShuttleWidth * 2.0f / m_fPutTime : 100.0f;
}

void CGLLinearTrack::SetSpeed(float v) {
    m_fSpeed = v;
    RecomputeMotion();
}

void CGLLinearTrack::SetPutTime(float v) {
    m_fPutTime = v;
    RecomputeMotion();
}

void CGLLinearTrack::SetTakeTime(float v) {
    m_fTakeTime = v;
    RecomputeMotion();
}

void CGLLinearTrack::SetRailPos(float v) {
    m_fPosition = v;
    m_motion.m_dPosition = v;
}

CGLLinearTrackSystem* CGLLinearTrack::GetSystem() { return DynamicDownCast<CGLLinearTrackSystem>(GetParent()); }

// ---- Jobs --------------------------------------------------------------------------------------

void CGLLinearTrack::AddJob(std::unique_ptr<CMessage> message) {
    if (!message) return;
    WakeUp();
    const bool upper = GetTrackMember() && message->GetInt("m_nLevel") == m_nLevel + 1;
    (upper ? m_lstWork2 : m_lstWork1).AddTail(message.release());
}

bool CGLLinearTrack::IsShippingTo(int level, const CString& station) {
    if (level == m_nLevel) return m_nDeckState1 != kIdle && m_bShipJob1 && m_strStation1 == station;
    return m_nDeckState2 != kIdle && m_bShipJob2 && m_strStation2 == station;
}

bool CGLLinearTrack::IsTakingFrom(const CString& station) {
    if (m_bStoreJob1 && m_nDeckState1 == kTaking && m_strStation1 == station) return true;
    return GetTrackMember() && m_bStoreJob2 && m_nDeckState2 == kTaking && m_strStation2 == station;
}

void CGLLinearTrack::SetTrackMember(int value) {
    m_nTrackMember = value;
    CGLLinearTrackSystem* system = GetSystem();
    if (!system) return;
    if (value) system->SetDoubleDeckTrack(this);
    else system->RebuildServingTable();
}

void CGLLinearTrack::ReturnJob(std::unique_ptr<CMessage> job) { ReturnControlMessage(GetDocument(), job); }

void CGLLinearTrack::ReturnCurrentJob(int deck) {
    Deck d = MakeDeck(deck);
    if (d.job) ReturnJob(std::move(d.job));
    d.state = kIdle;
    d.shipJob = d.storeJob = d.transfer = 0;
    d.shipPallet = nullptr;
    d.station.Empty();
}

BOOL CGLLinearTrack::Reset() {
    m_nState = kStopped;
    for (int deck = 1; deck <= 2; ++deck) {
        Deck d = MakeDeck(deck);
        if (d.job) {
            if (d.state != kIdle) ReturnJob(std::move(d.job));
            d.job.reset();
        }
        d.state = kIdle;
        d.shipJob = d.storeJob = d.transfer = 0;
        d.fork = 0.0f;
        // A pallet left on the deck by the stopped run leaves the model with it.
        if (CGLElement* load = d.load) {
            d.load = nullptr;
            if (d.shipPallet == load) d.shipPallet = nullptr;
            load->SetParent(nullptr);
            if (CKorvexDoc* doc = GetDocument()) doc->RemoveElement(load, TRUE);
        }
    }
    SetRailPos(0.0f);
    for (CObList* list : {&m_lstWork1, &m_lstWork2})
        while (!list->IsEmpty()) ReturnJob(std::unique_ptr<CMessage>(static_cast<CMessage*>(list->RemoveHead())));
    m_pShipPallet1 = m_pShipPallet2 = nullptr;
    m_strStation1.Empty();
    m_strStation2.Empty();
    if (CGLLinearTrackSystem* system = GetSystem()) {
        system->RestoreShippingPallets(m_nLevel);
        if (GetTrackMember()) system->RestoreShippingPallets(m_nLevel + 1);
    }
    WakeUp();
    return TRUE;
}

void CGLLinearTrack::Retire() {
    CKorvexDoc* doc = GetDocument();
    for (int deck = 1; deck <= 2; ++deck) {
        Deck d = MakeDeck(deck);
        CGLElement* load = d.load;
        if (!load) continue;
        d.load = nullptr;
        if (d.shipPallet == load) d.shipPallet = nullptr;
        if (doc) doc->LogElementEvent(1, 12, this, LogTextError(deck == 1 ? "Child1 Deleted" : "Child2 Deleted"));
        load->SetParent(nullptr);
        if (doc) doc->RemoveElement(load, TRUE);
    }
    for (int deck = 1; deck <= 2; ++deck) ReturnCurrentJob(deck);
    for (CObList* list : {&m_lstWork1, &m_lstWork2})
        while (!list->IsEmpty()) ReturnJob(std::unique_ptr<CMessage>(static_cast<CMessage*>(list->RemoveHead())));
    if (CGLLinearTrackSystem* system = GetSystem()) {
        system->RestoreShippingPallets(m_nLevel);
        if (GetTrackMember()) system->RestoreShippingPallets(m_nLevel + 1);
    }
    m_nState = kStopped;
}

void CGLLinearTrack::RemoveReference(CGLElement* element) {
    if (!element) return;
    struct {
        CGLElement*& pointer;
        int deck;
        const char* text;
    } held[] = {{m_pLoad, 1, "Child1 Deleted"},
                {m_pLoad2, 2, "Child2 Deleted"},
                {m_pShipPallet1, 1, "Ship1 Deleted"},
                {m_pShipPallet2, 2, "Ship2 Deleted"}};
    for (auto& h : held) {
        if (h.pointer != element) continue;
        // The deleted pallet may be both the deck's load and its shipping pallet: both forget it.
        Deck d = MakeDeck(h.deck);
        d.load = d.load == element ? nullptr : d.load;
        d.shipPallet = d.shipPallet == element ? nullptr : d.shipPallet;
        DeckError(d, h.text);
        return;
    }
    if (element == GetParent()) {
        SetParent(nullptr);
        return;
    }
    CGLElement::RemoveReference(element);
}

void CGLLinearTrack::SelectHeldObjects() {
    CKorvexDoc* doc = GetDocument();
    if (!doc) return;
    for (CGLElement* load : {m_pLoad, m_pLoad2})
        if (load) doc->SelectElement(load);
}

void CGLLinearTrack::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) { ShowElementContextMenu(kDoryPopup); }

CGLElement* CGLLinearTrack::CreateInstance() {
    UiMessageBox("CGLLinearTrack::Create() not implemented!");
    return nullptr;
}

void CGLLinearTrack::Copy(CGLElement* /*target*/) { UiMessageBox("CGLLinearTrack::Copy() not implemented!"); }
