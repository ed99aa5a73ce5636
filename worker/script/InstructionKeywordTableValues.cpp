// The value commands of the common table: conditions that set the worker's condition flag,
// assignments, integer arithmetic (32-bit, wrapping), float arithmetic (single precision), string
// comparisons (byte order), concatenation and byte slices, and a random integer. Arguments are
// read with dot part 0; results go to the variable the output argument names.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "core/Message.h"
#include "core/RandomValues.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/EventLog.h"
#include "fw/CodePage.h"
#include "logic/rules/RuleValues.h"
#include "worker/GLInstructionListMan.h"
#include "worker/script/InstructionKeywordTable.h"

namespace {

int WrapAdd(int a, int b) { return int32_t(uint32_t(a) + uint32_t(b)); }
int WrapSubtract(int a, int b) { return int32_t(uint32_t(a) - uint32_t(b)); }
int WrapMultiply(int a, int b) { return int32_t(uint32_t(a) * uint32_t(b)); }

// Byte order of the C library's strcmp (unsigned bytes) over the texts in the system code page, as
// the scripts' texts are compared where they come from.
int CompareBytes(const CString& a, const CString& b) {
    return fw::ToSystem(a.str()).compare(fw::ToSystem(b.str()));
}

bool Is(const CString& keyword, const char* name) { return std::strcmp(keyword.c_str(), name) == 0; }

// Bytes of the UTF-8 character that starts with the lead byte.
size_t Utf8CharLength(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

// The whole characters of the text that lie between the byte offsets [from, to) of its system
// code page form; a character cut by either end is left out.
CString SliceSystemBytes(const CString& text, int64_t from, int64_t to) {
    const std::string_view utf8(text.c_str(), size_t(text.GetLength()));
    std::string slice;
    int64_t offset = 0;
    for (size_t i = 0; i < utf8.size() && offset < to;) {
        const size_t n = std::min(Utf8CharLength(static_cast<unsigned char>(utf8[i])), utf8.size() - i);
        const std::string_view character = utf8.substr(i, n);
        const auto bytes = int64_t(fw::SystemByteLength(character));
        if (offset >= from && offset + bytes <= to) slice.append(character);
        offset += bytes;
        i += n;
    }
    return CString(slice.c_str());
}

}  // namespace

void CInstructionKeywordTable::ValueCommand(const CString& keyword, CMessage* m) {
    CGLInstructionListMan& w = *m_pWorker;
    auto Int = [&](const char* name) { return w.GetArgumentInt(m, name, 0); };
    auto Float = [&](const char* name) { return w.GetArgumentFloat(m, name, 0); };

    // Conditions.
    if (Is(keyword, "SET")) return w.SetConditionFlag(w.GetArgumentBool(m, "Varname", 0));
    if (Is(keyword, "NOT")) return w.SetConditionFlag(!w.GetArgumentBool(m, "Varname", 0));
    if (Is(keyword, "EQUAL")) return w.SetConditionFlag(Int("Varname") == Int("Value"));
    if (Is(keyword, "NOT_EQUAL")) return w.SetConditionFlag(Int("Varname") != Int("Value"));
    if (Is(keyword, "LESS_THAN")) return w.SetConditionFlag(Int("Varname") < Int("Value"));
    if (Is(keyword, "LESS_THAN_OR_EQUAL")) return w.SetConditionFlag(Int("Varname") <= Int("Value"));
    if (Is(keyword, "GREATER_THAN")) return w.SetConditionFlag(Int("Varname") > Int("Value"));
    if (Is(keyword, "GREATER_THAN_OR_EQUAL")) return w.SetConditionFlag(Int("Varname") >= Int("Value"));
    if (Is(keyword, "IS_CLOSE")) return w.SetConditionFlag(IsClose(m));

    // Assignments.
    if (Is(keyword, "SET_VALUE")) return w.StoreStringResult(m, "Varname", w.GetArgumentString(m, "Value", -1));
    if (Is(keyword, "SET_INT_VALUE")) return w.StoreIntResult(m, "Varname", Int("Value"));
    if (Is(keyword, "SET_FLOAT_VALUE")) return w.StoreFloatResult(m, "Varname", Float("Value"));
    if (Is(keyword, "SET_BOOL_VALUE")) {
        // The text itself decides; a variable reference is not read.
        const CString text = m->GetString("Value");
        return w.StoreBoolResult(m, "Varname", !(text == "FALSE" || text == "false"));
    }
    if (Is(keyword, "INCREMENT")) return w.StoreIntResult(m, "Varname", WrapAdd(Int("Varname"), 1));
    if (Is(keyword, "DECREMENT")) return w.StoreIntResult(m, "Varname", WrapSubtract(Int("Varname"), 1));

    // Integer arithmetic.
    if (Is(keyword, "PLUS")) return w.StoreIntResult(m, "VarOut", WrapAdd(Int("VarIn1"), Int("VarIn2")));
    if (Is(keyword, "MINUS")) return w.StoreIntResult(m, "VarOut", WrapSubtract(Int("VarIn1"), Int("VarIn2")));
    if (Is(keyword, "MULTIPLY")) return w.StoreIntResult(m, "VarOut", WrapMultiply(Int("VarIn1"), Int("VarIn2")));
    if (Is(keyword, "DIVIDE_INTEGER")) {
        const int a = Int("VarIn1"), b = Int("VarIn2");
        if (b == 0) Fail();
        // The one quotient that does not fit wraps: INT_MIN / -1 is INT_MIN, remainder 0.
        const bool wraps = b == -1;
        const int quotient = wraps ? WrapSubtract(0, a) : a / b;
        const int remainder = wraps ? 0 : a % b;
        w.StoreIntResult(m, "VarOut1", quotient);
        w.StoreIntResult(m, "VarOut2", remainder);
        return;
    }

    // Float arithmetic.
    if (Is(keyword, "PLUS_OF_FLOAT")) return w.StoreFloatResult(m, "VarOut", Float("VarIn1") + Float("VarIn2"));
    if (Is(keyword, "MINUS_OF_FLOAT")) return w.StoreFloatResult(m, "VarOut", Float("VarIn1") - Float("VarIn2"));
    if (Is(keyword, "MULTIPLY_OF_FLOAT")) return w.StoreFloatResult(m, "VarOut", Float("VarIn1") * Float("VarIn2"));
    if (Is(keyword, "DIVIDE_OF_FLOAT")) {
        const float a = Float("VarIn1"), b = Float("VarIn2");
        if (b == 0.0f) Fail();
        return w.StoreFloatResult(m, "VarOut", a / b);
    }
    Fail();
}

bool CInstructionKeywordTable::IsClose(CMessage* m) {
    CGLInstructionListMan& w = *m_pWorker;
    CGLElement* device1 = w.FindDeviceByName(w.GetArgumentString(m, "Device1", 0));
    CGLElement* device2 = w.FindDeviceByName(w.GetArgumentString(m, "Device2", 0));
    if (!device1 || !device2) Fail();
    float x1 = 0.0f, y1 = 0.0f, z1 = 0.0f, x2 = 0.0f, y2 = 0.0f, z2 = 0.0f;
    if (w.GetArgumentString(m, "Pos1", 0) == "INPOS") device1->GetCenterPosition(&x1, &y1, &z1);
    else device1->GetExitPosition(&x1, &y1, &z1);
    if (w.GetArgumentString(m, "Pos2", 0) == "INPOS") device2->GetCenterPosition(&x2, &y2, &z2);
    else device2->GetExitPosition(&x2, &y2, &z2);
    const float x = w.GetX(), z = w.GetZ();
    const float d1 = (x1 - x) * (x1 - x) + (z1 - z) * (z1 - z);
    const float d2 = (x2 - x) * (x2 - x) + (z2 - z) * (z2 - z);
    return d1 <= d2;
}

void CInstructionKeywordTable::StringCommand(const CString& keyword, CMessage* m) {
    CGLInstructionListMan& w = *m_pWorker;
    auto Str = [&](const char* name) { return w.GetArgumentString(m, name, 0); };
    auto Int = [&](const char* name) { return w.GetArgumentInt(m, name, 0); };

    if (Is(keyword, "STRING_EQUAL")) return w.SetConditionFlag(CompareBytes(Str("Varname"), Str("Value")) == 0);
    if (Is(keyword, "STRING_NOT_EQUAL")) return w.SetConditionFlag(CompareBytes(Str("Varname"), Str("Value")) != 0);
    if (Is(keyword, "STRING_LESS_THAN")) return w.SetConditionFlag(CompareBytes(Str("Varname"), Str("Value")) < 0);
    if (Is(keyword, "STRING_LESS_THAN_OR_EQUAL"))
        return w.SetConditionFlag(CompareBytes(Str("Varname"), Str("Value")) <= 0);
    if (Is(keyword, "STRING_GREATER_THAN"))
        return w.SetConditionFlag(CompareBytes(Str("Varname"), Str("Value")) > 0);
    if (Is(keyword, "STRING_GREATER_THAN_OR_EQUAL"))
        return w.SetConditionFlag(CompareBytes(Str("Varname"), Str("Value")) >= 0);
    if (Is(keyword, "STRING_REGEX_EQUAL")) {
        // Only an "@" text names the variable that holds the pattern; any other text is the pattern.
        CString pattern = m->GetString("RegexValue");
        if (!pattern.IsEmpty() && pattern[0] == '@') pattern = w.GetParameters().GetValue(pattern);
        bool gaveUp = false;
        w.SetConditionFlag(MatchPattern(Str("Varname"), pattern, &gaveUp));
        if (gaveUp && w.GetDocument())
            w.GetDocument()->LogElementEvent(EVENT_LEVEL_ERROR, EVENT_SYSTEM_MSG, &w,
                                             "STRING_REGEX_EQUAL: the pattern \"" + pattern +
                                                 "\" took too many steps and counts as no match.");
        return;
    }

    if (Is(keyword, "PLUS_OF_STRING")) return w.StoreStringResult(m, "VarOut", Str("VarIn1") + Str("VarIn2"));
    // Positions and lengths count the bytes of the text in the system code page.
    if (Is(keyword, "MID_STRING")) {
        const CString text = Str("VarIn1");
        const auto length = int64_t(fw::SystemByteLength(text.c_str()));
        int64_t start = Int("VarIn2");
        const int64_t count = Int("VarIn3");
        if (start < 0) start = 0;
        if (length < start || (count != 0 && length < start + count)) Fail();
        CString slice;
        if (count == 0) slice = SliceSystemBytes(text, start, length);
        else if (count > 0) slice = SliceSystemBytes(text, start, start + count);
        return w.StoreStringResult(m, "VarOut", slice);
    }
    if (Is(keyword, "LEFT_STRING") || Is(keyword, "RIGHT_STRING")) {
        const CString text = Str("VarIn1");
        const auto length = int64_t(fw::SystemByteLength(text.c_str()));
        const int64_t count = Int("VarIn2");
        if (length < count) Fail();
        CString slice;
        if (count > 0)
            slice = Is(keyword, "LEFT_STRING") ? SliceSystemBytes(text, 0, count)
                                               : SliceSystemBytes(text, length - count, length);
        return w.StoreStringResult(m, "VarOut", slice);
    }
    Fail();
}

void CInstructionKeywordTable::RandomInteger(const CString& /*keyword*/, CMessage* m) {
    CGLInstructionListMan& w = *m_pWorker;
    const int lower = w.GetArgumentInt(m, "VarIn1", 0), upper = w.GetArgumentInt(m, "VarIn2", 0);
    w.StoreIntResult(m, "VarOut", RandomIntBetween(upper, lower));
}
