// Unique names for new elements and the look-up of elements by name and running number.
#include "core/doc/KorvexDoc.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "core/GLElement.h"

CGLElement* CKorvexDoc::FindElementByName(const CString& name) {
    if (name.IsEmpty()) return nullptr;
    return m_index.FindByName(name.str());
}

CGLElement* CKorvexDoc::FindElementByNumber(int number) { return m_index.FindByNumber(number); }

void CKorvexDoc::ClearLookupCaches() {
    for (CObject* o : m_lstModel) m_index.RefileKeys(static_cast<CGLElement*>(o));
}

void CKorvexDoc::FormatUniqueName(const CString& prefix, int number, CString& name) {
    // The last five characters of the number + 100000 written as "%d" writes it. Written in place:
    // the name's own room serves again (a prefix that is the name itself is read before anything
    // is appended).
    const int shown = number + 100000;
    if (shown >= 10000) {
        // Five digits or more (every running number): the last five digits.
        char five[5];
        for (int k = 4, rest = shown % 100000; k >= 0; --k, rest /= 10) five[k] = char('0' + rest % 10);
        name.str().assign(prefix.str()).append(five, 5);
        return;
    }
    char digits[16];
    const char* end = std::to_chars(digits, digits + sizeof digits, shown).ptr;
    const size_t keep = std::min<size_t>(size_t(end - digits), 5);
    name.str().assign(prefix.str()).append(end - keep, keep);
}

BOOL CKorvexDoc::IsNameOrNumberTaken(int number, const CString& name) const {
    return m_index.HoldsNameOrNumber(name.str(), number);
}

int CKorvexDoc::MakeUniqueName(CString prefix, CString& name) {
    // One counter for every prefix, so numbers are unique across the model. Only five digits
    // show, so a name can repeat an older one's digits: the check then skips ahead.
    // When all 100,000 of them are taken at once (a long run whose sink keeps every load), the
    // prefix's names go on with the whole number, which no five-digit name can repeat.
    constexpr int kFiveDigitNames = 100000;
    bool fullNumber = m_fullNumberPrefixes.count(prefix.str()) != 0;
    const int start = m_nRunningNumber;
    int tries = 0;
    do {
        ++m_nRunningNumber;
        if (!fullNumber && ++tries > kFiveDigitNames) {
            // The numbers tried stay free for the whole-number names.
            fullNumber = true;
            m_fullNumberPrefixes.insert(prefix.str());
            m_nRunningNumber = start + 1;
        }
        if (fullNumber) name.str() = prefix.str() + std::to_string(m_nRunningNumber);
        else FormatUniqueName(prefix, m_nRunningNumber, name);
    } while (IsNameOrNumberTaken(m_nRunningNumber, name));
    return m_nRunningNumber;
}

void CKorvexDoc::ReleaseUniqueName(int number, CString name) {
    if (number == m_nRunningNumber && !IsNameOrNumberTaken(number, name)) --m_nRunningNumber;
}
