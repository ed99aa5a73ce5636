#pragma once
// CGLIPElseDialogPage: the action page of the intelligent point's rule editor for the actions taken when a rule's conditions do not hold (the rule's ELSE list).
#include "logic/rules/GLIPActionDialogPage.h"

class CGLIPElseDialogPage : public CGLIPActionDialogPage {
    KX_DECLARE_DYNAMIC(CGLIPElseDialogPage)
public:
    enum : UINT { IDD = 177 };
    // The page's control ids.
    static const Ids kIds;

    CGLIPElseDialogPage();

protected:
    CObList* TermList(CGLIntellPointRule& rule) override;
};
