/*
 * Turns a rule's IF terms into a flat list of instructions and runs it. Compile walks the terms
 * once with a stack of pending operators and fills m_Program; Evaluate walks that program with one
 * running result and jumps over operands that cannot matter. The instructions name terms by their
 * position in m_IfTerms, so a change to that list calls for a new Compile, as RemoveReference
 * does. Copying and serializing carry the program along with the terms.
 */
#include "logic/batch/BatchDeviceExpr.h"

#include <iterator>
#include <vector>

#include "core/GLElement.h"
#include "fw/Archive.h"
#include "fw/ui/StringTable.h"
#include "logic/batch/BatchDeviceExprObj.h"
#include "logic/batch/BatchDeviceExprTerm.h"
#include "logic/batch/BatchDeviceValues.h"

KX_IMPLEMENT_SERIAL(CBatchDeviceExpr, CObject, VERSIONABLE_SCHEMA | 2)

namespace {

constexpr UINT IDS_NOT_FOUND_LEFT_PARENTHESIS = 637;
constexpr UINT IDS_NOT_FOUND_LEFT_PARENTHESIS_OR_WRONG_WITH_ANDOR = 638;
constexpr UINT IDS_NOT_FOUND_RIGHT_PARENTHESIS = 639;

const StringTableEntry kCompileTexts[] = {
    {IDS_NOT_FOUND_LEFT_PARENTHESIS, "IDS_NOT_FOUND_LEFT_PARENTHESIS", "右扩号没有对应的左扩号。"},
    {IDS_NOT_FOUND_LEFT_PARENTHESIS_OR_WRONG_WITH_ANDOR, "IDS_NOT_FOUND_LEFT_PARENTHESIS_OR_WRONG_WITH_ANDOR",
     "没有左扩号或者AND／OR的指定有误。"},
    {IDS_NOT_FOUND_RIGHT_PARENTHESIS, "IDS_NOT_FOUND_RIGHT_PARENTHESIS", "没有右扩号。"},
};
const StringTableRegistrar kCompileTextsRegistrar(kCompileTexts, std::size(kCompileTexts));

// A condition that would keep more entries pending than the compiler holds.
const char* const kTooDeepText = "条件中NOT、括号、AND和OR的嵌套过深（最多300个）。";

// The instruction that closes a pending entry: NOT, end of an AND, end of an OR.
int ClosingOp(int entry) { return entry == 0 ? 2 : entry == 2 ? 4 : 6; }

void DeleteTermsAndProgram(CBatchDeviceExpr& rule) {
    DeleteAllObjects(rule.m_IfTerms);
    DeleteAllObjects(rule.m_ThenTerms);
    DeleteAllObjects(rule.m_ElseTerms);
    DeleteAllObjects(rule.m_Program);
}

} // namespace

CBatchDeviceExpr::~CBatchDeviceExpr() { DeleteTermsAndProgram(*this); }

void CBatchDeviceExpr::Init() {
    m_strName = "";
    m_bOnEvent = 0;
    m_strEvent = "";
    m_strSourceName = "ANY";
    m_pSourceDevice = nullptr;
    m_bBarcodeFilter = m_bBarcodeRegExp = 0;
    m_strBarcodePattern = "";
    m_bDestFilter = m_bDestRegExp = 0;
    m_strDestPattern = "";
    m_ThenOutcome.Init();
    m_ElseOutcome.Init();
    DeleteTermsAndProgram(*this);
    m_nVersion = 1;
}

// Device pointers are shared with the source rule, not cloned. The program needs no new Compile,
// since its term numbers are positions in the IF list copied with it.
void CBatchDeviceExpr::Copy(const CBatchDeviceExpr& o) {
    m_strName = o.m_strName;
    m_bOnEvent = o.m_bOnEvent;
    m_strEvent = o.m_strEvent;
    m_strSourceName = o.m_strSourceName;
    m_pSourceDevice = o.m_pSourceDevice;
    m_bBarcodeFilter = o.m_bBarcodeFilter;
    m_bBarcodeRegExp = o.m_bBarcodeRegExp;
    m_strBarcodePattern = o.m_strBarcodePattern;
    m_bDestFilter = o.m_bDestFilter;
    m_bDestRegExp = o.m_bDestRegExp;
    m_strDestPattern = o.m_strDestPattern;
    m_ThenOutcome.Copy(o.m_ThenOutcome);
    m_ElseOutcome.Copy(o.m_ElseOutcome);
    CopyTermList(o.m_IfTerms, m_IfTerms);
    CopyTermList(o.m_ThenTerms, m_ThenTerms);
    CopyTermList(o.m_ElseTerms, m_ElseTerms);
    CopyProgram(o.m_Program, m_Program);
}

void CBatchDeviceExpr::AppendOp(int op, int term) { m_Program.AddTail(new CBatchDeviceExprObj(op, term)); }

// Operands are emitted as they come, and an operator's closing instruction waits on the stack
// until its operand is complete. A AND NOT B OR C gives 0(1) 3 1 0(2) 2 4 5 0(3) 6: the OR first
// closes the pending NOT (2) and AND (4), then opens its own right side (5), which the end closes
// (6). No terms, or only invalid ones, give 0 and an empty program; message is set only on
// failure.
int CBatchDeviceExpr::Compile(CString& message) {
    DeleteAllObjects(m_Program);
    // Pending entries: 0 NOT, 1 open parenthesis, 2 AND, 3 OR.
    std::vector<int> stack;
    stack.reserve(kCompileStackLimit);
    int number = 0;
    // Emptying the program keeps a half-built condition from being run: Evaluate then returns
    // FALSE.
    auto fail = [&](int at, const CString& text) {
        message = text;
        DeleteAllObjects(m_Program);
        return at;
    };
    auto push = [&stack](int entry) {
        if (int(stack.size()) >= kCompileStackLimit) return false;
        stack.push_back(entry);
        return true;
    };
    auto tooDeep = [&] { return fail(number, kTooDeepText); };
    for (CObject* o : m_IfTerms) {
        // Counted before the validity test, so a skipped term still uses up its number and
        // Evaluate, which counts list positions, finds the right term.
        ++number;
        auto* term = static_cast<CBatchDeviceExprTerm*>(o);
        if (!term || !term->m_bValid) continue;
        // NOT goes below the term's own parentheses on the stack, so in NOT (A AND B) it stays
        // pending until the group is closed and negates all of it.
        if (term->m_bNot) {
            if (!push(0)) return tooDeep();
            AppendOp(1, 0);
        }
        for (int i = 0; i < term->m_nOpenParen; ++i)
            if (!push(1)) return tooDeep();
        AppendOp(0, number);
        // Each closing parenthesis first ends what is pending inside its group; if the stack runs
        // out before an open one turns up, it has no partner.
        for (int i = 0; i < term->m_nCloseParen; ++i) {
            for (;;) {
                if (stack.empty())
                    return fail(number, LoadUiStringOr(IDS_NOT_FOUND_LEFT_PARENTHESIS,
                                                         "Error Loading String:IDS_NOT_FOUND_LEFT_PARENTHESIS"));
                const int entry = stack.back();
                stack.pop_back();
                if (entry == 1) break;
                AppendOp(ClosingOp(entry), 0);
            }
        }
        if (term->m_nConjunction == CBatchDeviceExprTerm::kAnd || term->m_nConjunction == CBatchDeviceExprTerm::kOr) {
            const bool isOr = term->m_nConjunction == CBatchDeviceExprTerm::kOr;
            // NOT binds tightest, then AND, then OR. A new AND leaves a pending OR open, so A OR B
            // AND C becomes 0(1) 5 0(2) 3 0(3) 4 6. An open parenthesis stops the loop, which
            // keeps the group's operators apart from those outside.
            while (!stack.empty() && (stack.back() == 0 || stack.back() == 2 || (isOr && stack.back() == 3))) {
                AppendOp(ClosingOp(stack.back()), 0);
                stack.pop_back();
            }
            if (!push(isOr ? 3 : 2)) return tooDeep();
            AppendOp(isOr ? 5 : 3, 0);
        } else {
            // A term without a conjunction ends the expression, so everything pending closes here
            // and an open parenthesis left over is an error.
            while (!stack.empty()) {
                const int entry = stack.back();
                stack.pop_back();
                if (entry == 1)
                    return fail(number, LoadUiStringOr(IDS_NOT_FOUND_RIGHT_PARENTHESIS,
                                                         "Error Loading String: IDS_NOT_FOUND_RIGHT_PARENTHESIS"));
                AppendOp(ClosingOp(entry), 0);
            }
        }
    }
    // Reached with entries pending when the last valid term carries AND or OR but no valid term
    // follows as its right operand.
    if (!stack.empty())
        return fail(number, LoadUiStringOr(IDS_NOT_FOUND_LEFT_PARENTHESIS_OR_WRONG_WITH_ANDOR,
                                             "Error Loading String:IDS_NOT_FOUND_LEFT_PARENTHESIS_OR_WRONG_WITH_ANDOR"));
    return 0;
}

// skip is 0 while running, 2 inside the right side of an AND whose left was false, 3 inside that
// of an OR whose left was true; depth counts nested operators of the same kind. For A AND NOT B OR
// C with A false, instruction 3 starts skipping, B and its NOT are passed over, 4 ends the skip,
// and 5 lets C decide.
BOOL CBatchDeviceExpr::Evaluate() {
    BOOL result = FALSE;
    int skip = 0, depth = 0;
    POSITION cursor = m_IfTerms.GetHeadPosition();
    int cursorNumber = 1;  // the number of the term at the cursor
    for (CObject* o : m_Program) {
        const auto* instruction = static_cast<CBatchDeviceExprObj*>(o);
        switch (instruction->m_nOp) {
        case 0: {
            if (skip) break;
            // Compile emits term numbers in rising order, so the cursor only moves forward and
            // catches up over terms that were skipped or left out.
            while (cursor && cursorNumber < instruction->m_nTerm) {
                m_IfTerms.GetNext(cursor);
                ++cursorNumber;
            }
            CBatchDeviceExprTerm* term = nullptr;
            if (cursor && cursorNumber == instruction->m_nTerm)
                term = static_cast<CBatchDeviceExprTerm*>(m_IfTerms.GetAt(cursor));
            result = EvaluateTerm(term);
            break;
        }
        case 2:
            if (!skip) result = result ? FALSE : TRUE;
            break;
        case 3:
            if (!skip && !result) skip = 2, depth = 1;
            else if (skip == 2) ++depth;
            break;
        case 5:
            if (!skip && result) skip = 3, depth = 1;
            else if (skip == 3) ++depth;
            break;
        case 4:
            // An AND's end inside a skipped OR side is ignored. Outside a skip, depth may fall
            // below 0, which does no harm because each new skip sets it to 1.
            if (skip != 3 && --depth <= 0) skip = 0;
            break;
        case 6:
            if (skip != 2 && --depth <= 0) skip = 0;
            break;
        default: break;
        }
    }
    return result;
}

BOOL CBatchDeviceExpr::RemoveReference(CObject* element) {
    if (!element) return FALSE;
    BOOL changed = FALSE;
    if (m_pSourceDevice == element) {
        // An event rule that loses its source is switched off, as a null source is also what Init
        // sets together with the name ANY.
        m_pSourceDevice = nullptr;
        if (m_bOnEvent) changed = TRUE;
        m_bOnEvent = 0;
    }
    if (m_ThenOutcome.RemoveReference(element)) changed = TRUE;
    if (m_ElseOutcome.RemoveReference(element)) changed = TRUE;
    BOOL conditionChanged = FALSE;
    for (CObject* o : m_IfTerms)
        if (o && static_cast<CBatchDeviceExprTerm*>(o)->RemoveReference(element)) conditionChanged = TRUE;
    // Compile leaves the invalid term out, which can break the condition: if B goes from A AND B,
    // the AND lacks its right side and the program ends up empty.
    if (conditionChanged) {
        CString discarded;
        Compile(discarded);
        changed = TRUE;
    }
    for (CObList* list : {&m_ThenTerms, &m_ElseTerms})
        for (CObject* o : *list)
            if (o && static_cast<CBatchDeviceExprTerm*>(o)->RemoveReference(element)) changed = TRUE;
    return changed;
}

void CBatchDeviceExpr::CollectDevices(CObList& list) const {
    auto add = [&list](CGLElement* device) {
        if (device && !list.Find(device)) list.AddTail(device);
    };
    add(m_pSourceDevice);
    add(m_ThenOutcome.m_pDevice);
    add(m_ElseOutcome.m_pDevice);
    for (const CObList* terms : {&m_IfTerms, &m_ThenTerms, &m_ElseTerms})
        for (CObject* o : *terms)
            if (auto* term = static_cast<CBatchDeviceExprTerm*>(o)) {
                add(term->m_pDevice);
                add(term->m_pRightDevice);
            }
}

// Null devices are never collected, so a rule that names no device gives false.
bool CBatchDeviceExpr::NamesDeviceOutside(const CObList& set) const {
    CObList named{10};
    CollectDevices(named);
    for (CObject* o : named)
        if (!set.Find(o)) return true;
    return false;
}

// Loading must read the fields in the order they were stored. The version read is not kept, and
// old terms and program are deleted before the lists are loaded.
void CBatchDeviceExpr::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(m_nVersion) << m_strName << int32_t(m_bOnEvent) << m_strEvent << m_strSourceName;
        ar.WriteObject(m_pSourceDevice);
        ar << int32_t(m_bBarcodeFilter) << int32_t(m_bBarcodeRegExp) << m_strBarcodePattern << int32_t(m_bDestFilter)
           << int32_t(m_bDestRegExp) << m_strDestPattern;
    } else {
        DeleteTermsAndProgram(*this);
        int32_t version = 0, onEvent = 0, barcodeFilter = 0, barcodeRegExp = 0, destFilter = 0, destRegExp = 0;
        ar >> version >> m_strName >> onEvent >> m_strEvent >> m_strSourceName;
        m_pSourceDevice = ar.ReadObjectOf<CGLElement>();
        ar >> barcodeFilter >> barcodeRegExp >> m_strBarcodePattern >> destFilter >> destRegExp >> m_strDestPattern;
        m_bOnEvent = onEvent, m_bBarcodeFilter = barcodeFilter, m_bBarcodeRegExp = barcodeRegExp;
        m_bDestFilter = destFilter, m_bDestRegExp = destRegExp;
    }
    m_ThenOutcome.Serialize(ar);
    m_ElseOutcome.Serialize(ar);
    SerializeOwnedObList(ar, m_IfTerms, RUNTIME_CLASS(CBatchDeviceExprTerm));
    SerializeOwnedObList(ar, m_ThenTerms, RUNTIME_CLASS(CBatchDeviceExprTerm));
    SerializeOwnedObList(ar, m_ElseTerms, RUNTIME_CLASS(CBatchDeviceExprTerm));
    SerializeOwnedObList(ar, m_Program, RUNTIME_CLASS(CBatchDeviceExprObj));
}
