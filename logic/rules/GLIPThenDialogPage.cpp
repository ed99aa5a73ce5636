/*
 * Binds the shared action page to the THEN side: the control ids and caption go to the base
 * constructor, and TermList hands the base the rule's THEN list.
 */
#include "logic/rules/GLIPThenDialogPage.h"

#include "logic/rules/GLIntellPointRule.h"

KX_IMPLEMENT_DYNAMIC(CGLIPThenDialogPage, CGLIPActionDialogPage)

const CGLIPActionDialogPage::Ids CGLIPThenDialogPage::kIds = {1122, 1094, 1097,
     {{1123, 1099, 1102, 1103, 1125, 1107, 1784}, {1124, 1104, 1105, 1106, 1126, 1108, 1785}},
     1129, 1130, 1135, 1136,
     {{1181, 1165, 1166, 1167, 1168}, {121, 1169, 1170, 1171, 1172}}};

CGLIPThenDialogPage::CGLIPThenDialogPage() : CGLIPActionDialogPage(IDD, "Rule Then ", kIds) {}

CObList* CGLIPThenDialogPage::TermList(CGLIntellPointRule& rule) { return rule.GetThenList(); }
