// The intelligent point's rule editor: opening it, applying it, and the rule operations it uses.
#include "core/doc/KorvexDoc.h"
#include "fw/ui/StringTable.h"
#include "logic/rules/GLIntellPointRule.h"
#include "logic/rules/GLIntelligentPoint.h"
#include "logic/rules/GLIntelligentPointDialog2.h"
#include "propsheet/ParameterSheetBuilder.h"

namespace {

// EditProperties refers to these texts by the same numbers and names. The count given to the
// registrar below has to match the number of rows.
const StringTableEntry kPointSheetStrings[] = {
    {11483, "IDS_COLOR", "颜色"},
    {11465, "IDS_VISIBLE", "显示"},
};
const StringTableRegistrar kRegisterPointSheetStrings(kPointSheetStrings, 2);

}  // namespace

// Null when no sheet is open or when the open one is of another type.
CGLIntelligentPointDialog2* CGLIntelligentPoint::GetRuleDialog() const {
    return dynamic_cast<CGLIntelligentPointDialog2*>(m_pPropertySheet);
}

// Keeps one sheet per point: while one is open, a further call only brings it to the front.
int CGLIntelligentPoint::EditProperties() {
    if (m_pPropertySheet) {
        m_pPropertySheet->Activate();
        return 1;
    }
    auto* sheet = new CGLIntelligentPointDialog2(this, "IP");
    m_pPropertySheet = sheet;
    m_pSheetBuilder = new CParameterSheetBuilder(sheet, this);
    CParameterSheetBuilder& b = *m_pSheetBuilder;
    b.SetGeneralPage("Intelligent Point", "OK");
    b.SetColor1(11483, "IDS_COLOR");
    b.SetFormCheck1(11465, "IDS_VISIBLE", &m_bVisible);
    // Has to precede CreateModeless, because opening the sheet already shows the current rule.
    sheet->m_strCurrentRule = m_strCurrentRule;
    sheet->CreateModeless(nullptr);
    return 1;
}

int CGLIntelligentPoint::ApplyProperties() {
    if (CGLIntelligentPointDialog2* sheet = GetRuleDialog()) m_strCurrentRule = sheet->m_strCurrentRule;
    CGLElement::ApplyProperties();
    return 1;
}

// False, with nothing changed, for an unknown name.
bool CGLIntelligentPoint::RemoveRule(const CString& name) {
    void* rule = nullptr;
    if (!m_RuleMap.Lookup(name, rule)) return false;
    // The latest decision may still name the deleted rule's actions.
    m_pActionList = nullptr;
    // The key goes before the rule is deleted, so the map never holds a dead pointer. The loop
    // then clears every entry of that name from the list, even if it is there twice.
    m_RuleMap.RemoveKey(name);
    delete static_cast<CGLIntellPointRule*>(rule);
    while (m_RuleNameList.RemoveValue(name)) {}
    return true;
}
