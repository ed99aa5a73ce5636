#include "logic/GLAnchorPoint.h"

#include "core/LinkInfo.h"
#include "fw/Archive.h"
#include "logic/AnchorTable.h"
#include "logic/AnchorTableDlg.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"

KX_IMPLEMENT_SERIAL(CGLAnchorPoint, CGLElement, VERSIONABLE_SCHEMA | 1)

CGLAnchorPoint::CGLAnchorPoint() { CGLAnchorPoint::Init(); }

CGLAnchorPoint::~CGLAnchorPoint() {
    // The open sheet holds the page: both go before the table.
    CloseOpenPropertySheet();
    DeleteEntries();
}

int CGLAnchorPoint::Init() {
    m_fLength = 0.3f;
    m_fWidth = 0.3f;
    m_fHeight = 0.1f;
    m_fColor1R = 0.1f, m_fColor1G = 0.4f, m_fColor1B = 0.1f;
    m_bUseDefault = 1;
    m_nArchiveVersion = 1;
    return 0;
}

void CGLAnchorPoint::Serialize(CArchive& ar) {
    CGLElement::Serialize(ar);
    if (ar.IsStoring()) {
        m_nArchiveVersion = 1;
        ar << int32_t(m_nArchiveVersion) << int32_t(m_bUseDefault);
    } else {
        int32_t version = 0, useDefault = 0;
        ar >> version >> useDefault;
        m_bUseDefault = useDefault;
        DeleteEntries();
    }
    SerializeAnchorTables(ar, m_aEntries);
}

// ---- The table --------------------------------------------------------------------------------

CGLElement* CGLAnchorPoint::GetDefaultNextPoint() {
    for (CObject* o : GetControlLinks1()) {
        auto* link = static_cast<CLinkInfo*>(o);
        if (link->m_strConnectionName == kDefaultLinkName && link->m_pElement) return link->m_pElement;
    }
    return nullptr;
}

CStringList CGLAnchorPoint::GetNeighbourNames() {
    CStringList names;
    for (CObject* o : GetControlLinks1()) {
        auto* link = static_cast<CLinkInfo*>(o);
        if (link->m_strConnectionName == kNeighbourLinkName && link->m_pElement)
            names.AddTail(link->m_pElement->GetName());
    }
    return names;
}

void CGLAnchorPoint::PurgeEntries() {
    CStringList names = GetNeighbourNames();
    for (int i = m_aEntries.GetSize() - 1; i >= 0; --i) {
        auto* entry = static_cast<CAnchorTable*>(m_aEntries[i]);
        if (entry->m_bTerminal || names.Find(entry->m_strDestination)) continue;
        m_aEntries.RemoveAt(i);
        delete entry;
    }
}

void CGLAnchorPoint::DeleteEntries() { DeleteAnchorTables(m_aEntries); }

// ---- The property sheet -----------------------------------------------------------------------

int CGLAnchorPoint::EditProperties() {
    if (m_pPropertySheet) {
        m_pPropertySheet->Activate();
        return 1;
    }
    m_pPropertySheet = new CGeneralDialog("Anchor Point");
    m_pSheetBuilder = new CParameterSheetBuilder(m_pPropertySheet, this);
    CParameterSheetBuilder& b = *m_pSheetBuilder;
    b.SetGeneralPage("AnchorPoiont", "OK");
    b.ShowSwitch();
    b.SetFormCheck2(11465, "IDS_VISIBLE", &m_bVisible);
    PurgeEntries();
    m_pTablePage = std::make_unique<CAnchorTableDlg>();
    CGLElement* next = GetDefaultNextPoint();
    m_pTablePage->SetDefaultDestination(next ? m_bUseDefault : 0, next ? next->GetName() : CString());
    m_pTablePage->SetDestinationNames(GetNeighbourNames());
    m_pTablePage->LoadEntries(m_aEntries);
    m_pPropertySheet->AddPage(m_pTablePage.get());
    m_pPropertySheet->CreateModeless(nullptr);
    return 1;
}

int CGLAnchorPoint::ApplyProperties() {
    if (CAnchorTableDlg* page = FindAnchorTablePage(m_pPropertySheet)) {
        m_bUseDefault = page->m_bValid;
        DeleteEntries();
        page->SaveEntries(m_aEntries);
        PurgeEntries();
    }
    return CGLElement::ApplyProperties();
}

void CGLAnchorPoint::DestroyProperties() {
    if (m_pPropertySheet && m_pTablePage) m_pPropertySheet->RemovePage(m_pTablePage.get());
    CGLElement::DestroyProperties();
    m_pTablePage.reset();
}
