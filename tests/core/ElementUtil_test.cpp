/*
 * Checks the small helpers for flag texts, bits, lists, maps, name patterns and control links, and
 * then the texts and highlighting that belong to connection port names. Most tests build plain
 * elements on the stack and link them by hand, so no document is needed. Output arguments are
 * often preset to a marker value, which shows whether a helper leaves, replaces or clears them.
 * The displayed connection name is the one state shared beyond a single test, and the test that
 * sets it resets it at its end.
 */
#include <gtest/gtest.h>

#include "core/ConnectElements.h"
#include "core/ConnectionNames.h"
#include "core/ElementUtil.h"
#include "core/GLElement.h"
#include "core/OrderedStringMap.h"

TEST(ElementUtil, FlagTextRanges) {
    // Positions count from 1 and both ends are included: in "0010", 1-2 is clear and 1-3 meets the
    // '1'. Positions past the end count as clear, but a start of 0 or a reversed range answers 0.
    const struct { int from, to, clear; } cases[] = {{1, 2, 1}, {1, 3, 0}, {6, 9, 1}, {0, 2, 0}, {3, 1, 0}, {4, 99, 1}};
    for (const auto& c : cases) EXPECT_EQ(FlagTextRangeIsClear("0010", c.from, c.to), c.clear) << c.from << "-" << c.to;
    CString flags = "0110";
    // Here the index counts from 0, unlike in the range check above, so index 1 of "0110" is the
    // first '1'. An index outside the text reads as not set, and clearing there returns 0 and
    // changes nothing.
    EXPECT_TRUE(IsFlagCharSet(flags, 1));
    EXPECT_FALSE(IsFlagCharSet(flags, 4));
    EXPECT_EQ(ClearFlagChar(flags, 1), 1);
    EXPECT_EQ(ClearFlagChar(flags, -1), 0);
    EXPECT_EQ(flags, "0010");
}

TEST(ElementUtil, NumbersAndBits) {
    // Six significant digits, not six decimals, which would give 1.234568.
    EXPECT_EQ(RoundToSixDigits(1.23456789f), 1.23457f);
    int b[5];
    SplitFlagBits(0x15, &b[0], &b[1], &b[2], &b[3], &b[4]);
    // Each output is 0 or 1, not the value of its bit. 0x15 has bits 0, 2 and 4 set, so the sum is
    // 1 + 100 + 10000.
    EXPECT_EQ(b[0] + b[1] * 10 + b[2] * 100 + b[3] * 1000 + b[4] * 10000, 10101);
    int v = 0x10;
    // Setting gives 0x10 | 0x3 = 0x13, and clearing 0x10 then leaves 0x3; bits outside the mask
    // are kept.
    SetOrClearBits(1, v, 0x3);
    SetOrClearBits(0, v, 0x10);
    EXPECT_EQ(v, 0x3);
    // 4 & 6 is 4, yet the answer is 1: the result is a yes or no, not the masked value.
    EXPECT_EQ(TestBits(4, 6), 1);
}

TEST(ElementUtil, ListInsertIndexAndChain) {
    CGLElement a, b, c, d;
    CObList list;
    list.AddTail(&a);
    list.AddTail(&b);
    InsertObjectAt(list, &c, 2);  // index equal to the length: appended
    InsertObjectAt(list, &d, 0);
    int index = 0;
    EXPECT_EQ(IndexOfObject(list, &c, &index), 1);
    // The list is now d, a, b, c, since inserting d at 0 moved c from 2 to 3.
    EXPECT_EQ(index, 3);

    a.SetNextDevice(&b);
    b.SetNextDevice(&c);
    CObList chain;
    // Both ends belong to the chain, so a to c gives 3 elements and a to itself gives 1.
    CollectChainBetween(&a, &c, chain);
    EXPECT_EQ(chain.GetCount(), 3);
    chain.RemoveAll();
    CollectChainBetween(&a, &a, chain);
    EXPECT_EQ(chain.GetCount(), 1);
    chain.RemoveAll();
    c.SetNextDevice(&a);  // a loop that never reaches d
    // The walk must notice that it is going round, and it leaves no partial chain behind when the
    // end is not found.
    CollectChainBetween(&a, &d, chain);
    EXPECT_TRUE(chain.IsEmpty());
}

TEST(ElementUtil, MapCopiesKeepOrder) {
    CMapStringToPtr source;
    int values[6];
    const char* keys[] = {"A", "B", "R", "Q", "CONVEYER_00001", "b"};
    for (int i = 0; i < 6; ++i) source.SetAt(keys[i], &values[i]);
    CMapStringToPtr copy;
    copy.SetAt("OLD", nullptr);
    // The copy replaces the old content, so "OLD" must vanish. Both maps are then walked in step,
    // because the copy must have the same iteration order and not just the same entries.
    CopyStringPtrMap(source, copy);
    POSITION p1 = source.GetStartPosition(), p2 = copy.GetStartPosition();
    CString k1, k2;
    void *v1, *v2;
    while (p1) {
        ASSERT_NE(p2, nullptr);
        source.GetNextAssoc(p1, k1, v1);
        copy.GetNextAssoc(p2, k2, v2);
        EXPECT_EQ(k1, k2);
        EXPECT_EQ(v1, v2);
    }
    EXPECT_EQ(p2, nullptr);
    COrderedStringMap ordered;
    CopyToOrderedStringMap(source, ordered);
    EXPECT_EQ(ordered.GetOrderCount(), 6);
}

TEST(ElementUtil, CopyStringsToArrayResizesAShortArray) {
    CStringArray source;
    for (const char* s : {"a", "b", "c"}) source.Add(s);
    auto* existing = new CStringArray;
    existing->Add("x");
    CStringArray* dest = existing;
    CopyStringsToArray(source, dest);
    // An existing array is resized in place, so pointers to it stay valid. A null pointer is given
    // a new array, which the caller must delete.
    ASSERT_EQ(dest, existing);
    ASSERT_EQ(dest->GetSize(), 3);
    EXPECT_EQ(dest->GetAt(2), "c");
    delete dest;
    CStringArray* none = nullptr;
    CopyStringsToArray(source, none);
    EXPECT_EQ(none->GetSize(), 3);
    delete none;
}

TEST(ElementUtil, NamePatterns) {
    EXPECT_EQ(MatchNamePattern("CONVEYER_00012", "CONVEYER_.*"), 1);
    EXPECT_EQ(MatchNamePattern("STACKER_1", "CONVEYER_.*"), 0);
    EXPECT_EQ(MatchNamePattern("出庫コンベヤ", "出庫コンベヤ"), 1);
    EXPECT_EQ(MatchNamePattern("出庫コンベヤ2", "出庫.*"), 0);  // Japanese pattern: exact only
    EXPECT_FALSE(IsConveyorSpeedClass(nullptr));
    CGLElement e;
    EXPECT_TRUE(IsKindOfClassNamed(&e, "CGLElement"));
    // Base classes count as well, so a CGLElement is also a CObject.
    EXPECT_TRUE(IsKindOfClassNamed(&e, "CObject"));
    EXPECT_FALSE(IsWorkerClass(&e));
}

TEST(ElementUtil, ControlLinksByNameBothSides) {
    CGLElement e, x;
    e.AddControlLink1("ShadowLink", &x);
    // The two calls record one connection, once at each end. Removing it by name from e must clear
    // x's side too, or x would keep a link that e no longer has.
    x.AddControlLink2("ShadowLink", &e);
    EXPECT_TRUE(IsLinkedUnderName(&e, &x, "ShadowLink"));
    EXPECT_TRUE(HasLinkedElementOfClass(&x, RUNTIME_CLASS(CGLElement), "ShadowLink"));
    RemoveControlLinksByName(&e, "ShadowLink");
    EXPECT_TRUE(e.GetControlLinks1().IsEmpty());
    EXPECT_TRUE(x.GetControlLinks2().IsEmpty());
}

// ---- Port names and labels --------------------------------------------------------------------

TEST(ConnectionNames, JobVariables) {
    const struct { const char* variable; int found; const char* port; } cases[] = {
        {"@@TargetDeviceName1", 1, "TargetDeviceConnect1"}, {"@@TargetDeviceName8", 1, "TargetDeviceConnect8"},
        {"@@JobRequestDeviceName", 1, "JobRequestConnect"}, {"@@TargetDeviceName9", 0, "unchanged"},
        {"@@targetdevicename1", 0, "unchanged"}};
    for (const auto& c : cases) {
        // The marker shows that an unknown variable leaves the port name untouched. Names are
        // case-sensitive, and number 9 is not known.
        CString port = "unchanged";
        EXPECT_EQ(GetConnectionNameForJobVariable(c.variable, port), c.found) << c.variable;
        EXPECT_EQ(port, c.port);
    }
}

TEST(ConnectionNames, LabelTexts) {
    CGLElement conveyor, controller;
    conveyor.SetDeviceNameEx("CONVEYER_00001", FALSE);
    controller.SetDeviceNameEx("FLOW_00002", FALSE);
    // With own 0 the label gets the origin part (的连接原点), with own 1 it does not. ControlConnect2
    // keeps its number in the label, ReserveTargetConnect1 loses it, and an unknown port clears
    // the text.
    const struct { const char* port; int own; const char* text; } cases[] = {
        {"ControlConnect2", 0, "控制2的连接原点:FLOW_00002"},
        {"ControlConnect2", 1, "控制2:FLOW_00002"},
        {"ControlConnect", 0, "控制的连接原点:FLOW_00002"},
        {"TargetDeviceConnect3", 1, "目标设备3:FLOW_00002"},
        {"JobRequestConnect1", 0, "作业要求1的连接原点:FLOW_00002"},
        {"ReserveTargetConnect1", 0, "预约对象的连接原点:FLOW_00002"},
        {"TakeJobConnect", 1, "作业取得:FLOW_00002"},
        {"HelpConnect", 0, "工作帮助连接的连接原点:FLOW_00002"},
        {"WorkerLink", 0, ""}};
    for (const auto& c : cases) {
        CString text = "old";
        MakeConnectionLabelText(&conveyor, c.port, c.own, &controller, text);
        EXPECT_EQ(text, c.text) << c.port;
    }
    // Display names given by the elements' definitions win and drop the origin part.
    controller.SetAttribute("ControlConnect2", "Merge control");
    CString text;
    MakeConnectionLabelText(&conveyor, "ControlConnect2", 0, &controller, text);
    EXPECT_EQ(text, "Merge control:FLOW_00002");
    // The display name is stored without a number, yet it is found for JobRequestConnect2.
    controller.SetAttribute("JobRequestConnect", "Picking");
    MakeConnectionLabelText(&conveyor, "JobRequestConnect2", 1, &controller, text);
    EXPECT_EQ(text, "作业要求连接对象        Picking):FLOW_00002");
}

TEST(ConnectionNames, HighlightFollowsTheDisplayedName) {
    CGLElement e, x, y;
    e.AddControlLink1("ControlConnect1", &x);
    e.AddControlLink2("TargetDeviceConnect1", &y);
    SetDisplayedConnectionName("ControlConnect1");
    // Both x and y are linked to e, but only x hangs on the displayed port, so y keeps code 0.
    e.HighlightLinkedElements(TRUE);
    EXPECT_EQ(x.GetHighlightCode(), 4);
    EXPECT_EQ(y.GetHighlightCode(), 0);
    // The name is kept outside the elements and would otherwise carry over into later tests of the
    // same process.
    SetDisplayedConnectionName("");
}
