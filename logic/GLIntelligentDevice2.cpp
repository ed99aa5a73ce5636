#include "logic/GLIntelligentDevice2.h"

#include "core/doc/KorvexDoc.h"
#include "logic/ThreeDDetailInfo.h"
#include "logic/ThreeDFileListPage.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"

KX_IMPLEMENT_DYNAMIC(CGLIntelligentDevice2, CGLElement)

namespace {

// Deletes every entry of the list that the device does not hold in either of its lists.
void DeleteEntriesNotIn(const CObList& list, const CObList& held1, const CObList& held2) {
    for (CObject* e : list)
        if (!held1.Find(e) && !held2.Find(e)) delete e;
}

}  // namespace

CGLIntelligentDevice2::CGLIntelligentDevice2() = default;

CGLIntelligentDevice2::~CGLIntelligentDevice2() {
    // An open sheet goes first, with what its page made.
    if (m_pPropertySheet) m_pPropertySheet->OnCancelButton();
    Delete3DSEntries(&m_lst3DSEntries);
    DeleteDXFEntries(&m_lstDXFEntries);
}

int CGLIntelligentDevice2::EditProperties() {
    if (m_pPropertySheet) {
        m_pPropertySheet->Activate();
        return 1;
    }
    m_pPropertySheet = new CGeneralDialog("IP Device Parameters");
    m_pSheetBuilder = new CParameterSheetBuilder(m_pPropertySheet, this);
    m_pSheetBuilder->SetGeneralPage("IntelligentPoint2", "OK");
    m_pFileListPage = std::make_unique<CThreeDFileListPage>();
    m_pFileListPage->SetData(this, m_lst3DSEntries, m_lstDXFEntries, m_nSelected3DS, m_nSelectedDXF);
    m_pPropertySheet->AddPage(m_pFileListPage.get());
    m_pPropertySheet->CreateModeless(nullptr);
    return 1;
}

int CGLIntelligentDevice2::ApplyProperties() {
    if (m_pFileListPage) m_pFileListPage->GetData(m_lst3DSEntries, m_lstDXFEntries, m_nSelected3DS, m_nSelectedDXF);
    return CGLElement::ApplyProperties();
}

void CGLIntelligentDevice2::DestroyProperties() {
    if (m_pFileListPage) {
        // Entries read on the page and never taken, and those it took out but never gave back,
        // are deleted unless the device still holds them.
        CThreeDFileListPage& page = *m_pFileListPage;
        for (CObList* list : {&page.Get3DSEntries(), &page.GetDXFEntries(), &page.GetRemoved3DSEntries(),
                              &page.GetRemovedDXFEntries()})
            DeleteEntriesNotIn(*list, m_lst3DSEntries, m_lstDXFEntries);
        if (m_pPropertySheet) m_pPropertySheet->RemovePage(m_pFileListPage.get());
    }
    CGLElement::DestroyProperties();
    m_pFileListPage.reset();
}

void CGLIntelligentDevice2::Delete3DSEntries(CObList* entries) {
    for (CObject* e : *entries) delete e;
    entries->RemoveAll();
}

void CGLIntelligentDevice2::DeleteDXFEntries(CObList* entries) {
    for (CObject* e : *entries) {
        auto* entry = static_cast<CThreeDDetailInfo*>(e);
        // Loads that show the drawing return to their own first.
        if (m_pDocument && !m_pDocument->IsClosing() && entry->m_pModel)
            m_pDocument->UnregisterDxfDrawing(entry->m_pModel->GetDxfData(), entry->m_pModel->GetDxfDrawing());
        delete entry;
    }
    entries->RemoveAll();
}
