#pragma once
// CGLIntelligentPointDialog2: the rule editor of an intelligent point, a modeless property sheet
// that stays open while the model runs. Its pages are the rule's conditions (IF), its actions
// (THEN, ELSE) and the element's general, colour and layer pages; a strip right of the pages holds
// the rule list and the buttons that register the rule shown, delete it and show the point's
// counters. Register and delete change the point at once; OK, Apply and Cancel only apply or drop
// the general pages (and OK and Apply take the rule shown as the point's current rule).
#include "fw/Object.h"
#include "fw/String.h"
#include "fw/ui/SheetStrip.h"
#include "logic/rules/CounterDialog.h"
#include "logic/rules/GLIPElseDialogPage.h"
#include "logic/rules/GLIPIfDialogPage.h"
#include "logic/rules/GLIPThenDialogPage.h"
#include "propsheet/GeneralDialog.h"

class CGLIntelligentPoint;

class CGLIntelligentPointDialog2 : public CGeneralDialog, public CObject, public ISheetStripOwner {
    KX_DECLARE_DYNAMIC(CGLIntelligentPointDialog2)
public:
    enum : UINT {
        IDC_RULE_LIST = 1113,
        IDC_REGISTER_RULE = 1114,
        IDC_DELETE_RULE = 1115,
        IDC_SHOW_COUNTER = 123,
        IDC_RULE_LABEL = 0xFFFF,
    };
    static constexpr int kStripWidth = 120;

    // The sheet of the point: its links into the point's rules, counters and device maps are set
    // here and never owned.
    CGLIntelligentPointDialog2(CGLIntelligentPoint* point, const char* caption, CDialog* parent = nullptr,
                               int selectPage = 0);
    ~CGLIntelligentPointDialog2() override;

    // Opens the sheet: the strip's texts, the rule list, every page once, the current rule shown.
    void OnInitSheet() override;

    void OnRegisterRule();
    void OnSelectRule();
    void OnDeleteRule();
    void OnShowCounter();

    BOOL PressOK() override;
    BOOL PressApply() override;
    void PressCancel() override;

    // ISheetStripOwner
    CDialog& GetSheetStrip() override { return m_strip; }
    int GetSheetStripWidth() const override { return kStripWidth; }

    CGLIPIfDialogPage m_ifPage;
    CGLIPThenDialogPage m_thenPage;
    CGLIPElseDialogPage m_elsePage;
    CCounterDialog m_counterDialog;
    // The text of the rule-list entry shown; the point sets it before the sheet opens and takes
    // it back when it applies the sheet.
    CString m_strCurrentRule;

private:
    // Selects the list entry and shows its rule.
    void SelectEntry(int index);

    CGLIntelligentPoint* m_pPoint;
    CDialog m_strip;
};
