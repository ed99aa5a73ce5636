// The lists the batch device's rule pages offer, through the real device classes and their
// parameter lists: which variables a device offers for a type, the members of a group, the type of
// a variable, which types fit together and the default constants.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "fw/ui/Dialog.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"
#include "logic/batch/BatchDeviceRuleLists.h"
#include "logic/batch/GLBatchDevice.h"
#include "logic/batch/RuleParameterNames.h"

namespace {

// The three controls are the only ones on the test page; tests use id 99 for a control that is not
// there.
constexpr UINT kList = 10;
constexpr UINT kMembers = 11;
constexpr UINT kEdit = 12;

// Members are built in declaration order: the host must exist before the scope that refers to it,
// and the page and devices come after both. Destruction runs the other way round.
class RuleListsTest : public ::testing::Test {
protected:
    CHeadlessUiHost ui;
    ScopedUiHost scope{ui};
    CDialog page;
    CGLBatchDevice batch;
    CGLConveyer conveyor;

    // A filled name set is not filled again, so the reset before the fill gives each test a fresh
    // set whatever an earlier test left behind.
    RuleListsTest() {
        ui.SetKeyHeld(UiKey::Control, true);
        page.AddControl(kList, ControlKind::Combo, "", {}, StyleDropList);
        page.AddControl(kMembers, ControlKind::Combo, "", {}, StyleDropList);
        page.AddControl(kEdit, ControlKind::Edit);
        ResetRuleParameterNames();
        FillRuleParameterNames();
    }
    // The name sets live outside the fixture and would otherwise stay filled for the next test.
    ~RuleListsTest() override { ResetRuleParameterNames(); }

    std::vector<CString> Items(UINT id) const {
        std::vector<CString> items;
        for (int i = 0; i < page.GetItemCount(id); ++i) items.push_back(page.GetItemText(id, i));
        return items;
    }
    // Index 0 is a valid hit, so the test is for zero or more, not for a true value.
    bool Offers(UINT id, const char* name) const { return page.FindItemExact(id, name) >= 0; }
};

// The 66 entries are Power, StartStopFlag, 32 flags and 32 timer counters. Flag n therefore stands
// at index n + 1 (Flag32 at 33) and TimerCounter n at n + 33 (TimerCounter1 at 34). The counters
// are groups, listed under BOOL because one of their members has that type.
TEST_F(RuleListsTest, BatchDeviceOffersItsAllowedBoolVariablesByItemName) {
    FillParameterList(&batch, FALSE, &page, kList, "BOOL");
    const std::vector<CString> items = Items(kList);
    ASSERT_EQ(items.size(), 66u);
    EXPECT_EQ(items[0], "Power");
    EXPECT_EQ(items[1], "StartStopFlag");
    EXPECT_EQ(items[2], "Flag1");
    EXPECT_EQ(items[33], "Flag32");
    EXPECT_EQ(items[34], "TimerCounter1");
    EXPECT_EQ(items.back(), "TimerCounter32");
    EXPECT_EQ(page.GetCurSel(kList), 0);

    // The type filter works on members too: "BOOL" drops the INTEGER member Counter, and an empty
    // filter keeps both.
    FillMemberList(&batch, FALSE, "TimerCounter3", &page, kMembers, "BOOL");
    EXPECT_EQ(Items(kMembers), std::vector<CString>{"CountUpEnabled"});
    FillMemberList(&batch, FALSE, "TimerCounter3", &page, kMembers, "");
    EXPECT_EQ(Items(kMembers), (std::vector<CString>{"CountUpEnabled", "Counter"}));
    // A variable that is no group leaves the member list empty.
    FillMemberList(&batch, FALSE, "Float2", &page, kMembers, "");
    // The previous fill left two entries here, so a count of zero also shows that the old entries
    // are removed.
    EXPECT_EQ(page.GetItemCount(kMembers), 0);

    // Parameters the class table does not name ("Division") are not offered.
    FillParameterList(&batch, FALSE, &page, kList, "");
    EXPECT_FALSE(Offers(kList, "Division"));
    EXPECT_TRUE(Offers(kList, "Str32"));
    EXPECT_TRUE(Offers(kList, "Color1R"));
}

TEST_F(RuleListsTest, DeviceWithoutClassEntryOffersValueProtocolFirstThenPlainNames) {
    FillParameterList(&conveyor, FALSE, &page, kList, "");
    const std::vector<CString> items = Items(kList);
    const std::vector<CString> schema = {"Speed",       "EntrySpace",    "Power",          "ChildCount",
                                         "RemainSpace", "ChildHeadDest", "ChildHeadBarcode"};
    // The size is asserted first because the next check takes an iterator seven entries past the
    // beginning.
    ASSERT_GE(items.size(), schema.size());
    EXPECT_EQ(std::vector<CString>(items.begin(), items.begin() + 7), schema);
    int powers = 0;
    for (const CString& item : items) {
        // The membership check below would let a second "Power" pass, so the occurrences are
        // counted separately.
        if (item == "Power") ++powers;
        EXPECT_TRUE(std::find(schema.begin(), schema.end(), item) != schema.end() || item.Left(5) == "Color")
            << item.str();
    }
    EXPECT_EQ(powers, 1);

    FillParameterList(&conveyor, FALSE, &page, kList, "INTEGER");
    for (const char* offered : {"Speed", "EntrySpace", "ChildCount", "RemainSpace"}) EXPECT_TRUE(Offers(kList, offered));
    for (const char* refused : {"Power", "ChildHeadDest"}) EXPECT_FALSE(Offers(kList, refused));

    // Settable variables come from the write schema.
    FillParameterList(&conveyor, TRUE, &page, kList, "");
    EXPECT_FALSE(Offers(kList, "EntrySpace"));
    EXPECT_TRUE(Offers(kList, "ChildHeadBarcode"));
}

TEST_F(RuleListsTest, VariableTypesComeFromTheValueProtocolThenTheProperties) {
    // An empty member means the variable itself is asked for; an empty type is the answer when
    // device, variable or member cannot be resolved.
    struct Case {
        CGLElement* device;
        const char* variable;
        const char* member;
        const char* type;
    };
    const Case cases[] = {
        {&conveyor, "ChildCount", "", "INTEGER"},
        {&conveyor, "ChildHeadDest", "", "STRING"},
        {&batch, "Float7", "", "FLOAT"},
        {&batch, "Flag2", "", "BOOL"},
        {&batch, "StartStopCounter", "", "INTEGER"},
        {&batch, "TimerCounter4", "Counter", "INTEGER"},
        {&batch, "TimerCounter4", "CountUpEnabled", "BOOL"},
        {&batch, "TimerCounter4", "Nothing", ""},
        {&batch, "NoSuchVariable", "", ""},
        {nullptr, "Float1", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetVariableType(c.device, FALSE, c.variable, c.member), c.type) << c.variable << " " << c.member;
}

TEST_F(RuleListsTest, TypeFiltersAndDefaultConstants) {
    // The filter is the type a list is restricted to, and the type is that of the candidate
    // variable.
    struct Case {
        const char* filter;
        const char* type;
        BOOL fits;
    };
    // INTEGER, FLOAT and DOUBLE fit one another, while STRING and BOOL fit only themselves. A
    // filter outside these five names refuses nothing: "string" in lower case lets INTEGER
    // through, because the comparison is case-sensitive.
    const Case cases[] = {
        {"INTEGER", "FLOAT", TRUE},  {"INTEGER", "DOUBLE", TRUE}, {"FLOAT", "INTEGER", TRUE},
        {"INTEGER", "STRING", FALSE}, {"DOUBLE", "BOOL", FALSE},  {"STRING", "STRING", TRUE},
        {"STRING", "INTEGER", FALSE}, {"BOOL", "BOOL", TRUE},     {"BOOL", "FLOAT", FALSE},
        {"", "STRING", TRUE},         {"COMMAND", "BOOL", TRUE},  {"string", "INTEGER", TRUE},
    };
    for (const Case& c : cases) EXPECT_EQ(AreTypesCompatible(c.filter, c.type), c.fits) << c.filter << "/" << c.type;

    const std::pair<const char*, const char*> defaults[] = {
        {"FLOAT", "0.0"}, {"DOUBLE", "0.0"}, {"INTEGER", "0"}, {"BOOL", "TRUE"}, {"STRING", ""}, {"COMMAND", ""}};
    for (const auto& [type, text] : defaults) {
        // Old text is put in first, so that the empty default of STRING and COMMAND is seen to
        // clear the field.
        page.SetDlgItemText(kEdit, "was here");
        SetDefaultValueText(type, &page, kEdit);
        EXPECT_EQ(page.GetDlgItemText(kEdit), text) << type;
    }
}

TEST_F(RuleListsTest, AllowListsAreExactAndFollowTheOwnRuntimeClass) {
    EXPECT_EQ(GetRulePlainNameCount(), 10);
    EXPECT_EQ(GetRuleClassNameCount(), 43);
    // The set holds the bare name "Float", while the lists show numbered items such as Float2.
    EXPECT_TRUE(IsRuleParameterAllowed(&batch, "Float"));
    // The conveyor has no class entry, so only the plain names apply to it: the colour is allowed,
    // but "Float" is not.
    EXPECT_TRUE(IsRuleParameterAllowed(&conveyor, "Color3B"));
    EXPECT_FALSE(IsRuleParameterAllowed(&conveyor, "Float"));
    EXPECT_FALSE(IsRuleParameterAllowed(&batch, "float"));
    EXPECT_FALSE(IsRuleParameterAllowed(&batch, "BatchInfo"));
    // Once filled, the sets are not filled again; emptied, nothing is allowed.
    FillRuleParameterNames();
    EXPECT_EQ(GetRuleClassNameCount(), 43);
    ResetRuleParameterNames();
    EXPECT_FALSE(IsRuleParameterAllowed(&batch, "Power"));
}

TEST_F(RuleListsTest, ComboHelpersWorkOnlyOnExistingControls) {
    const char* const texts[] = {"a", "b"};
    FillChoiceList(&page, 99, texts);
    // An explicit count of 0 adds nothing even though the array has two texts; without the count,
    // as below, both go in and the first is selected.
    FillChoiceList(&page, kList, texts, 0);
    EXPECT_EQ(page.GetItemCount(kList), 0);
    FillChoiceList(&page, kList, texts);
    EXPECT_EQ(page.GetCurSel(kList), 0);
    EXPECT_EQ(FindTextEntry(&page, kList, "b", FALSE), 1);
    EXPECT_EQ(FindTextEntry(&page, kList, "c", FALSE), -1);
    // With TRUE as the last argument a text that is not found falls back to entry 0. A control
    // that does not exist still gives -1.
    EXPECT_EQ(FindTextEntry(&page, kList, "c", TRUE), 0);
    EXPECT_EQ(FindTextEntry(&page, 99, "a", TRUE), -1);
    page.SetCurSel(kList, -1);
    EXPECT_EQ(GetSelectedText(&page, kList), "");
    EXPECT_EQ(GetSelectedText(&page, 99), "");

    CObList terms;
    // The argument is the index that must exist, not the number of terms: 2 makes terms 0, 1 and
    // 2. A smaller index later on removes nothing.
    EnsureTermCount(2, terms);
    EXPECT_EQ(terms.GetCount(), 3);
    EnsureTermCount(0, terms);
    EXPECT_EQ(terms.GetCount(), 3);
    EXPECT_NE(FindNthNode(2, terms), nullptr);
    EXPECT_EQ(FindNthNode(3, terms), nullptr);
    // The list holds plain pointers and does not delete what they point to, so the terms are
    // deleted here.
    for (CObject* o : terms) delete o;
}

} // namespace
