/*
 * Gives the shared action page the ELSE page's template id, caption and control ids, and points
 * its loading and saving at the rule's ELSE list; all other behaviour is inherited.
 */
#include "logic/rules/GLIPElseDialogPage.h"

#include "logic/rules/GLIntellPointRule.h"

KX_IMPLEMENT_DYNAMIC(CGLIPElseDialogPage, CGLIPActionDialogPage)

const CGLIPActionDialogPage::Ids CGLIPElseDialogPage::kIds = {1125, 1096, 1101,
     {{1126, 1107, 1109, 1108, 1128, 1113, 1782}, {1127, 1110, 1111, 1112, 1129, 1114, 1783}},
     1131, 1132, 1137, 1138,
     {{122, 1173, 1174, 1175, 1176}, {123, 1177, 1178, 1179, 1180}}};

CGLIPElseDialogPage::CGLIPElseDialogPage() : CGLIPActionDialogPage(IDD, "Rule Else", kIds) {}

CObList* CGLIPElseDialogPage::TermList(CGLIntellPointRule& rule) { return rule.GetElseList(); }
