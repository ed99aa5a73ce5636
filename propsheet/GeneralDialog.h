#pragma once
// CGeneralDialog: the property sheet in which every element shows and edits its parameters. It
// owns its pages; the general, dimension, parameter and colour-and-form pages are its first four
// tabs, the layer page follows once the builder's general set-up asks for it. OK and Apply are
// written back through the bound CParameterSheetBuilder; a modeless sheet ends in the element's
// DestroyProperties, which deletes the sheet and its builder.
#include "fw/ui/PropertySheet.h"
#include "propsheet/CommandParaProperty1Page.h"
#include "propsheet/CommandParaProperty2Page.h"
#include "propsheet/GeneralDialogLayerPage.h"
#include "propsheet/GeneralDialogPage1.h"
#include "propsheet/GeneralDialogPage2.h"
#include "propsheet/GeneralDialogPage3List.h"
#include "propsheet/GeneralDialogPage4.h"
#include "propsheet/GeneralDialogPage5.h"
#include "propsheet/JobManagerEXTPage1.h"
#include "propsheet/JobManagerEXTPage2.h"
#include "propsheet/JobRequestDialogPage.h"
#include "propsheet/PatternSelectPage1.h"

class CParameterSheetBuilder;

class CGeneralDialog : public CPropertySheet {
public:
    CGeneralDialog(const char* caption, CDialog* parent = nullptr, int selectPage = 0);
    ~CGeneralDialog() override;

    // Shows the sheet as a modeless window; TRUE when it was created.
    BOOL CreateModeless(CDialog* parent = nullptr);
    // Brings the open modeless sheet to the front.
    void Activate();
    // Adds the layer page when it is not one of the pages yet; the page.
    CGeneralDialogLayerPage* GetLayerPage();
    bool IsModeless() const { return IsOpen() && !IsModal(); }

    // The buttons. OK answers 1 when the sheet ended, 0 when it stays open (a page or the builder
    // refused); Apply answers the builder's result (0 for a modal sheet).
    virtual int OnOKButton();
    virtual int OnCancelButton();
    virtual int OnApplyButton();
    // A modeless sheet's OK or Apply marks the model changed only when a person changed a page.
    // The window's close box: ends the sheet without writing anything back.
    void OnClose() { OnCancelButton(); }

    // Gives the optional pages in the sheet their tab captions.
    void OnInitSheet() override;

    BOOL PressOK() override;
    BOOL PressApply() override;
    void PressCancel() override { OnCancelButton(); }
    // A modeless sheet's Apply is active from the start.
    bool IsApplyEnabled() const override;

    CGeneralDialogPage1 m_generalPage;
    CGeneralDialogPage2 m_dimensionPage;
    CGeneralDialogPage3List m_colorFormPage;
    CGeneralDialogPage4 m_parameterPage;
    // Added by the builder for a job manager's command parameters; their tabs carry their titles.
    CCommandParaProperty1Page m_commandPage1;
    CCommandParaProperty2Page m_commandPage2;
    int m_bCommandPage1Added = 0;
    int m_bCommandPage2Added = 0;
    // Added by the builder for a device's pattern choices; its tab reads its caption or "选择样式".
    CPatternSelectPage1 m_patternSelectPage;
    CGeneralDialogLayerPage m_layerPage;
    // Filled by SetLogVariable; not one of the tabs.
    CGeneralDialogPage5 m_dataLogPage;
    CParameterSheetBuilder* m_pBuilder = nullptr;

    // ---- job command, sub command and job request pages: added only when an element asks ----
    // Fills the job command page (four files, their four consecutive comment lists, labels or
    // null, tab caption) and puts it on the sheet.
    void AddJobManagerPage1(const CString& name1, CStringList* list1, const CString& name2, CStringList* list2,
                            const CString& name3, CStringList* list3, const CString& name4, CStringList* list4,
                            CStringList* commentLists, const CString* labels, CString title);
    bool HasPage(CPropertyPage* page) const { return GetPageIndex(page) >= 0; }
    CJobManagerEXTPage1 m_jobManagerPage1;
    CJobManagerEXTPage2 m_jobManagerPage2;
    CJobRequestDialogPage m_jobRequestPage;

private:
    // Ends the sheet; a modeless one then has its element delete it (and this builder).
    int EndAndDestroy(int result, bool modeless);
    // A page that was shown and changed by a person since it was last written back.
    bool HasChangedPage() const;
    void MarkModelChanged();
};
