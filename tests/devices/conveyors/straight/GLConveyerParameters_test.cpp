// The straight conveyor's parameter rows: the value rows after the element's, the grouped rows of
// the device-parameter file, and "GetValue" / "SetValue" reaching a conveyor row.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/ParameterNames.h"
#include "devices/conveyors/ConveyorTestSupport.h"
#include "core/ElementParamCache.h"
#include "core/GLElementCommands.h"
#include "core/Message.h"
#include "core/ParameterList.h"

namespace {

// Builds a message carrying one named value. A "GetValue" request leaves the text empty because
// the answer is written over it; a "SetValue" request passes the new value as text.
std::unique_ptr<CMessage> Request(const char* command, const char* name, const char* text = "") {
    auto m = std::make_unique<CMessage>();
    m->SetCommand(command);
    m->SetSender("REQUESTER");
    m->SetString(name, text);
    // Has to follow SetString, which creates the entry that is looked up here by name.
    m->GetValueObject(name)->SetVariable();
    return m;
}

// Has the variable filled in within the request itself, so no gateway is involved. Type and text
// are joined so that one comparison checks both: a count of 0 gives "INTEGER:0".
CString Answer(CGLElement& e, const char* name) {
    auto m = Request("GetValue", name);
    FillVariableValues(&e, *m);
    const CMessageValue* v = m->GetValueObject(name);
    return v->GetTypeName() + ":" + v->GetText();
}

} // namespace

TEST_F(ConveyorTest, ValueRowsFollowTheElementsWithoutColour3) {
    CGLConveyer& c = *AddConveyor("CONV_1");
    const auto names = ParameterNames(CElementParamCache::Instance().GetParameterList(&c));
    for (const char* gone : {"Color3R", "Color3G", "Color3B"})
        EXPECT_EQ(std::count(names.begin(), names.end(), gone), 0) << gone;
    const std::vector<std::string> own = {"Legs", "Arrow", "Speed", "GroupNo", "ConveyerBoxCount", "CutLength",
                                          "JobRequestGrp", "ChuteNo", "CutLengthMode", "InputRotation",
                                          "InputRotationAngle", "BoxCountFlg", "BoxCountDef"};
    // Strictly greater, so that stepping back 13 names from the end stays in range and at least
    // one row of the element remains in front of them.
    ASSERT_GT(names.size(), own.size());
    EXPECT_EQ(std::vector<std::string>(names.end() - long(own.size()), names.end()), own);
    EXPECT_EQ(names.front(), "PositionX");
}

TEST_F(ConveyorTest, GetValueAndSetValueReachTheConveyorsRows) {
    CGLConveyer& c = *AddConveyor("CONV_1");
    c.SetChuteNo("C-1");
    EXPECT_EQ(Answer(c, "ChuteNo"), "STRING:C-1");
    EXPECT_EQ(Answer(c, "ConveyerBoxCount"), "INTEGER:0");

    auto set = Request("SetValue", "ConveyerBoxCount", "6");
    // The message pointer is passed as an lvalue, so the handler can take the message away; the
    // check that follows proves it did not.
    HandleSetValueMessage(&c, set);
    ASSERT_NE(set, nullptr);  // accepted: no error answer
    EXPECT_EQ(c.GetFullCount(), 6);
    // The speed row goes through the current-speed operations.
    auto speed = Request("SetValue", "Speed", "1.25");
    HandleSetValueMessage(&c, speed);
    EXPECT_FLOAT_EQ(c.GetCurrentSpeed(), 1.25f);
    CMessageValue unknown;
    EXPECT_EQ(c.GetValueByName("NoSuchRow", unknown), 0);
}

TEST_F(ConveyorTest, GroupedRowsPlaceTheFormCodesAfterForm) {
    CGLConveyer& c = *AddConveyor("CONV_1");
    CPtrList list(10);
    c.BuildGroupedParameterList(&list);
    const auto names = ParameterNames(&list);
    // This list belongs to the test, unlike the cached one above. The names are copied out first,
    // and the checks below use only those copies.
    DeleteParameterList(&list);
    EXPECT_EQ(std::count(names.begin(), names.end(), "BarCode"), 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), "Color3"), 0);
    const auto form = std::find(names.begin(), names.end(), "Form");
    ASSERT_NE(form, names.end());
    ASSERT_LT(form + 2, names.end());
    EXPECT_EQ(form[1], "Form2");
    EXPECT_EQ(form[2], "Form3");
    ASSERT_GE(names.size(), 2u);
    // The two closing rows stand in the opposite order to the value rows, where "Legs" comes
    // before "Arrow".
    EXPECT_EQ(names[names.size() - 2], "Arrow");
    EXPECT_EQ(names.back(), "Legs");
}
