#pragma once
// CGLIPThenDialogPage: the action page of the intelligent point's rule editor for the actions taken when a rule's conditions hold (the rule's THEN list).
#include "logic/rules/GLIPActionDialogPage.h"

class CGLIPThenDialogPage : public CGLIPActionDialogPage {
    KX_DECLARE_DYNAMIC(CGLIPThenDialogPage)
public:
    enum : UINT { IDD = 176 };
    // The page's control ids.
    static const Ids kIds;

    CGLIPThenDialogPage();

protected:
    CObList* TermList(CGLIntellPointRule& rule) override;
};
