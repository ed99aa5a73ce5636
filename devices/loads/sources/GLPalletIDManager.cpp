#include "devices/loads/sources/GLPalletIDManager.h"

#include <GL/gl.h>

#include <cstdlib>

#include "core/ElementDrawHelpers.h"
#include "core/log/EventLog.h"
#include "core/doc/KorvexDoc.h"
#include "core/ProfileDefaults.h"
#include "devices/loads/LoadSupport.h"
#include "fw/Archive.h"
#include "fw/ui/UiHost.h"

KX_IMPLEMENT_SERIAL(CGLPalletIDManager, CGLElement, VERSIONABLE_SCHEMA | 1)

namespace {

constexpr const char* kIdManagerLink = "IDManagerConnect";

// The decimal number at the start of an ID text (0 when it starts with no digits).
long IdNumber(const CString& id) { return std::atol(id.c_str()); }

} // namespace

CGLPalletIDManager::CGLPalletIDManager() { CGLPalletIDManager::Init(); }

CGLPalletIDManager::~CGLPalletIDManager() { ReleaseLoadFromCarrier(this); }

int CGLPalletIDManager::Init() {
    m_nIdManagerVersion = 2;
    m_strPalletId = CString("0");
    m_strHeader = "ID";
    m_bUseHeader = 0;
    m_strBarcode = "barcode001";
    SetDimensions(1.0f, 1.0f, 1.0f);
    m_fColor1R = 0.2f, m_fColor1G = 0.6f, m_fColor1B = 0.2f;
    if (!GetUiHost().IsCtrlHeld()) SyncDefaultParameters(0);
    return 0;
}

BOOL CGLPalletIDManager::Reset() {
    m_strPalletId = CString("0");
    return 1;
}

// ---- IDs -----------------------------------------------------------------------------------------

void CGLPalletIDManager::NextId(CString& id) {
    long n = IdNumber(m_strPalletId) + 1;
    if (n >= 1000000) {
        if (m_pDocument)
            m_pDocument->LogElementEvent(EVENT_LEVEL_ERROR, EVENT_SYSTEM_MSG, this, "PalletID is over 1000000");
        n -= 999999;
    }
    m_strPalletId = FormatString("%ld", n + 1000000).Right(6);
    id = m_bUseHeader == 1 ? m_strHeader + m_strPalletId : m_strPalletId;
}

int CGLPalletIDManager::UpdateID(CGLElement* element, CString id) {
    CGLPalletIDManager* manager = FindPalletIdManager(element);
    if (!manager) return 0;
    if (IdNumber(id) > IdNumber(manager->m_strPalletId)) manager->m_strPalletId = id;
    return 1;
}

CGLPalletIDManager* FindPalletIdManager(CGLElement* element) {
    // Most sources link no manager: the link's name is not even made then.
    if (!element || element->GetControlLinks1().IsEmpty()) return nullptr;
    POSITION pos = element->FindControlLink1(kIdManagerLink);
    while (pos) {
        CGLElement* linked = element->GetNextControlLinkElement(kIdManagerLink, pos);
        if (linked && linked->IsKindOf(RUNTIME_CLASS(CGLPalletIDManager))) return static_cast<CGLPalletIDManager*>(linked);
    }
    return nullptr;
}

int GetNextPalletId(CGLElement* element, CString& id) {
    CGLPalletIDManager* manager = FindPalletIdManager(element);
    if (!manager) return 0;
    manager->NextId(id);
    return 1;
}

int AssignPalletId(CGLElement* source, CGLElement* load) {
    CString id;
    if (!GetNextPalletId(source, id)) return 0;
    load->SetBarcode(id);
    return 1;
}

// ---- Record --------------------------------------------------------------------------------------

void CGLPalletIDManager::Serialize(CArchive& ar) {
    CGLElement::Serialize(ar);
    if (ar.IsStoring()) {
        m_nIdManagerVersion = 2;
        ar << int32_t(m_nIdManagerVersion) << m_fHeight << m_fLength << m_fWidth << m_fColor1B << m_fColor1G
           << m_fColor1R << m_strPalletId << m_strHeader << int32_t(m_bUseHeader);
        return;
    }
    int32_t version = 0;
    ar >> version >> m_fHeight >> m_fLength >> m_fWidth >> m_fColor1B >> m_fColor1G >> m_fColor1R >> m_strPalletId;
    if (version >= 2) {
        int32_t useHeader = 0;
        ar >> m_strHeader >> useHeader;
        m_bUseHeader = useHeader;
    }
}

// ---- Defaults ------------------------------------------------------------------------------------

float CGLPalletIDManager::ParseFloat(CString text) { return float(ParseProfileNumber(text)); }

CString CGLPalletIDManager::FloatToString(float value) { return FormatProfileFloat(value); }

void CGLPalletIDManager::SyncDefaultParameters(int write) {
    SyncDefaultSection(
        write, [this](const CString& path) { WriteIniDefaults(kIniSection, path); },
        [this](const CString& path) { ReadIniDefaults(kIniSection, path); });
}

void CGLPalletIDManager::SyncDefaultKeys(const ProfileTarget& t) {
    ProfileSyncFloat(t, "Length", this, &CGLPalletIDManager::GetLength, &CGLPalletIDManager::SetLength);
    ProfileSyncFloat(t, "Height", this, &CGLPalletIDManager::GetHeight, &CGLPalletIDManager::SetHeight);
    ProfileSyncFloat(t, "Width", this, &CGLPalletIDManager::GetWidth, &CGLPalletIDManager::SetWidth);
    ProfileSyncColor1(t, this);
}

void CGLPalletIDManager::WriteIniDefaults(CString section, CString file) { SyncDefaultKeys({section, file, true}); }

void CGLPalletIDManager::ReadIniDefaults(CString section, CString file) { SyncDefaultKeys({section, file, false}); }

// ---- Drawing and creation ------------------------------------------------------------------------

void CGLPalletIDManager::Draw(DrawingView* view, int forced, int solid) {
    if (!forced && !IsVisible()) return;
    bool drawBody = PushPlacementAndDrawPrologue(this, view, forced, solid) != 0;
    if (TakeModifiedMark(this)) RecordViewPosition(this, view);
    if (drawBody) DrawColor1FloorBox(this, solid);
    glPopMatrix();
}

CGLElement* CGLPalletIDManager::CreateInstance() {
    UiMessageBox("CGLPalletIDManager::Create() not implemented!", MB_OK);
    return nullptr;
}
