/*
 * Holds its property pages as members, adds four of them at once and the others on demand, and
 * handles OK, Cancel and Apply. A modeless sheet writes its values through the builder's Apply and
 * marks the document as modified if a page had changed. Closing a modeless sheet that has a
 * builder with an element ends in the element's DestroyProperties, which deletes the sheet. A
 * modal sheet only closes here.
 */
#include "propsheet/GeneralDialog.h"

#include "core/GLElement.h"
#include "core/doc/KorvexDoc.h"
#include "fw/ui/StringTable.h"
#include "fw/ui/UiHost.h"
#include "text/DialogSupport.h"
#include "propsheet/ParameterSheetBuilder.h"

CGeneralDialog::CGeneralDialog(const char* caption, CDialog* parent, int selectPage)
    : CPropertySheet(caption, parent, selectPage) {
    AddPage(&m_generalPage);
    AddPage(&m_dimensionPage);
    AddPage(&m_parameterPage);
    AddPage(&m_colorFormPage);
}

CGeneralDialog::~CGeneralDialog() {
    if (IsOpen()) DestroyWindow();
    // The pages are members: they leave the sheet before they are destroyed.
    while (GetPageCount() > 0) RemovePage(GetPage(GetPageCount() - 1));
}

BOOL CGeneralDialog::CreateModeless(CDialog* parent) { return Create(parent); }

void CGeneralDialog::Activate() {
    if (IsOpen()) GetHost()->ActivateSheet(*this);
}

CGeneralDialogLayerPage* CGeneralDialog::GetLayerPage() {
    // The page joins the sheet on the first request; later calls return the same page without
    // adding it twice.
    if (GetPageIndex(&m_layerPage) < 0) AddPage(&m_layerPage);
    return &m_layerPage;
}

void CGeneralDialog::OnInitSheet() {
    // Optional pages may not be in the sheet; a negative index means absent, and the caption is
    // then left alone.
    int index = GetPageIndex(&m_commandPage1);
    if (index >= 0) SetPageCaption(index, m_commandPage1.GetTitle());
    index = GetPageIndex(&m_commandPage2);
    if (index >= 0) SetPageCaption(index, m_commandPage2.GetTitle());
    // The job command and sub command pages carry their titles, or their own default captions.
    const struct {
        CPropertyPage* page;
        CString title;
        UINT defaultId;
    } commandPages[] = {{&m_jobManagerPage1, m_jobManagerPage1.GetTitle(), 100},
                        {&m_jobManagerPage2, m_jobManagerPage2.GetTitle(), 101}};
    for (const auto& p : commandPages) {
        index = GetPageIndex(p.page);
        if (index < 0) continue;
        SetPageCaption(index, p.title.IsEmpty() ? LoadUiString(p.defaultId).c_str() : p.title.c_str());
    }
    index = GetPageIndex(&m_patternSelectPage);
    if (index >= 0) {
        CString caption = m_patternSelectPage.GetCaption();
        if (caption.IsEmpty()) LoadStringOrError(caption, 842, nullptr);
        SetPageCaption(index, caption);
    }
}

void CGeneralDialog::AddJobManagerPage1(const CString& name1, CStringList* list1, const CString& name2,
                                        CStringList* list2, const CString& name3, CStringList* list3,
                                        const CString& name4, CStringList* list4, CStringList* commentLists,
                                        const CString* labels, CString title) {
    // The job files are replaced on each call, but the page is added only once.
    m_jobManagerPage1.SetJobFiles(name1, list1, name2, list2, name3, list3, name4, list4, commentLists, labels,
                                  title);
    if (!HasPage(&m_jobManagerPage1)) AddPage(&m_jobManagerPage1);
}

bool CGeneralDialog::IsApplyEnabled() const { return IsModeless() || CPropertySheet::IsApplyEnabled(); }

int CGeneralDialog::EndAndDestroy(int result, bool modeless) {
    // The element is fetched first and kept in a local because DestroyProperties deletes this
    // object. After that call no member may be touched, here or in the button handlers, which is
    // why they return this result directly.
    CGLElement* element = (modeless && m_pBuilder) ? m_pBuilder->m_pElement : nullptr;
    EndDialog(result);
    if (element) element->DestroyProperties();  // deletes this sheet
    return 1;
}

bool CGeneralDialog::HasChangedPage() const {
    // Only initialised pages are asked, so a page that was never shown does not count as changed.
    for (int i = 0; i < GetPageCount(); ++i)
        if (GetPage(i)->IsInitialised() && GetPage(i)->IsModified()) return true;
    return false;
}

void CGeneralDialog::MarkModelChanged() {
    // Without a builder, an element or a document there is nothing to mark.
    if (!m_pBuilder || !m_pBuilder->m_pElement) return;
    if (CKorvexDoc* doc = m_pBuilder->m_pElement->GetDocument()) doc->SetModifiedFlag();
}

int CGeneralDialog::OnOKButton() {
    // Read before the sheet is ended, so that the closing steps still know which kind it was.
    bool modeless = IsModeless();
    // Written back, the pages forget that they were changed: ask them first.
    const bool changed = HasChangedPage();
    // Leaving and re-entering the active page writes every shown page into its members.
    if (IsOpen() && !ApplyPages()) return 0;
    // A 0 from the builder leaves the sheet open and the document unmarked. For a modal sheet the
    // builder is not called here.
    if (modeless && m_pBuilder && !m_pBuilder->Apply(1)) return 0;
    if (modeless && changed) MarkModelChanged();
    return EndAndDestroy(IDOK, modeless);
}

int CGeneralDialog::OnCancelButton() {
    bool modeless = IsModeless();
    // Each initialised page gets its own OnCancel before the dialog ends, while the pages still
    // exist.
    for (int i = 0; i < GetPageCount(); ++i)
        if (GetPage(i)->IsInitialised()) GetPage(i)->OnCancel();
    return EndAndDestroy(IDCANCEL, modeless);
}

int CGeneralDialog::OnApplyButton() {
    if (!IsModeless()) return 0;
    const bool changed = HasChangedPage();
    if (!ApplyPages()) return 0;
    // Without a builder nothing can be applied, and the result is 0.
    const int applied = m_pBuilder ? m_pBuilder->Apply(1) : 0;
    if (applied && changed) MarkModelChanged();
    return applied;
}

BOOL CGeneralDialog::PressOK() { return OnOKButton() ? TRUE : FALSE; }

// For a modal sheet this reports TRUE, while OnApplyButton itself would return 0.
BOOL CGeneralDialog::PressApply() {
    if (!IsModeless()) return TRUE;  // a modal sheet writes back only after it has closed
    return OnApplyButton() ? TRUE : FALSE;
}
