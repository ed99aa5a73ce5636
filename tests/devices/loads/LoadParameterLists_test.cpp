// The load devices' parameter rows: which rows each class offers, and "GetValue" / "SetValue"
// reaching one of its own rows.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/ScratchDir.h"
#include "common/ParameterNames.h"
#include "core/ElementParamCache.h"
#include "core/GLElementCommands.h"
#include "core/Message.h"
#include "core/ParameterList.h"
#include "devices/loads/boxes/GLBox.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/loads/sources/GLPalletIDManager.h"
#include "devices/loads/sinks/GLPartSink.h"

namespace {

bool Has(const std::vector<std::string>& names, const char* name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Builds a message with one value for either command: "GetValue" sends empty text and has it
// filled in, "SetValue" brings the text. SetString comes first because GetValueObject then fetches
// the value by that name to mark it.
std::unique_ptr<CMessage> Request(const char* command, const char* name, const char* text = "") {
    auto m = std::make_unique<CMessage>();
    m->SetCommand(command);
    m->SetSender("REQUESTER");
    m->SetString(name, text);
    m->GetValueObject(name)->SetVariable();
    return m;
}

struct DeviceCase {
    const char* what;
    std::function<CGLElement*()> make;
    const char* name;          // a row of the class's own
    // Type and text are compared together, so a right number under a wrong type fails. Floats come
    // with six decimals, as in "FLOAT:5.000000".
    const char* before;        // "TYPE:text" the row answers first
    const char* written;       // the text "SetValue" brings
    const char* after;         // "TYPE:text" the row answers then
    std::vector<const char*> absent;  // base rows the class drops
    std::vector<const char*> tail;    // the class's own rows at the end, in order
};

} // namespace

TEST(LoadParameterLists, EachClassOffersItsRowsAndAnswersGetValueAndSetValue) {
    ScratchDir dir;
    const std::vector<DeviceCase> cases = {
        {"pallet", [] { return new CGLPallet; }, "MaxCount", "INTEGER:0", "12", "INTEGER:12",
         {"Color3R", "Color3B", "Power"},
         {"BarCode", "Limit", "ChildLength", "ChildHeight", "ChildWidth", "Bank", "Bay", "Level", "MaxCount",
          "Destination", "BatchID", "XGap", "YGap", "ZGap"}},
        {"part sink", [] { return new CGLPartSink; }, "Interval", "FLOAT:5.000000", "7.5", "FLOAT:7.500000",
         {"Color2R", "Color2G", "Color2B", "Color3R", "Color3G", "Color3B", "Form"},
         {"Interval", "Limit", "LogChildElementCount"}},
        {"pallet ID manager", [] { return new CGLPalletIDManager; }, "MaxPalletIDNumber", "STRING:0", "000041",
         "STRING:000041", {"Color2R", "Color3G"}, {"BarCode", "MaxPalletIDNumber"}},
        {"box", [] { return new CGLBox; }, "Destination", "STRING:UNKNOWN", "D-9", "STRING:D-9",
         {"Color2R", "Color3R", "Form", "Power"},
         {"BarCode", "Destination", "XworldPosition", "YworldPosition", "ZworldPosition"}},
        {"carton", [] { return new CGLBoxOfCarton; }, "ShiwakeCode", "STRING:UNKNOWN", "S-2", "STRING:S-2",
         {"Color2G", "Color3B", "Power"}, {"BarCode", "Destination", "ShiwakeCode", "PackKubun", "Division"}},
    };
    for (const DeviceCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<CGLElement> device(c.make());
        // The list is asked of the shared cache and not freed here, unlike the grouped lists
        // below, which their test has to delete.
        const std::vector<std::string> names = ParameterNames(CElementParamCache::Instance().GetParameterList(device.get()));
        EXPECT_TRUE(Has(names, "PositionX"));  // the element's rows stay
        for (const char* gone : c.absent) EXPECT_FALSE(Has(names, gone)) << gone;
        // Without this, a list shorter than the tail would put the start of the range before the
        // first element, which is undefined.
        ASSERT_GE(names.size(), c.tail.size());
        const std::vector<std::string> tail(names.end() - long(c.tail.size()), names.end());
        // The expected names are turned into std::string so that text is compared, not pointers.
        // The order counts as well.
        EXPECT_EQ(tail, std::vector<std::string>(c.tail.begin(), c.tail.end()));

        auto get = Request("GetValue", c.name);
        FillVariableValues(device.get(), *get);
        const CMessageValue* value = get->GetValueObject(c.name);
        EXPECT_EQ(value->GetTypeName() + ":" + value->GetText(), CString(c.before));

        auto set = Request("SetValue", c.name, c.written);
        // The unique_ptr itself is passed by reference, so the handler can change what set holds;
        // the check below reads that.
        HandleSetValueMessage(device.get(), set);
        ASSERT_NE(set, nullptr);  // accepted: no error reply was made

        // A new request with empty text, so the answer has to come from the device and not from
        // the text just sent.
        auto again = Request("GetValue", c.name);
        FillVariableValues(device.get(), *again);
        // Until here value still points into the first request, so it has to be fetched again.
        value = again->GetValueObject(c.name);
        EXPECT_EQ(value->GetTypeName() + ":" + value->GetText(), CString(c.after));

        // A name no row answers is refused.
        CMessageValue unknown;
        EXPECT_EQ(device->GetValueByName("NoSuchRow", unknown), 0);
    }
}

TEST(LoadParameterLists, TheCartonsDivisionIsKeptInItsRangeWhenSet) {
    CGLBoxOfCarton carton;
    CMessageValue value;
    value.SetString("40");
    // A number out of range is not refused: the call answers 1 and 40 is brought down to 24.
    ASSERT_EQ(carton.SetValueByName("Division", value), 1);
    EXPECT_EQ(carton.GetDivisionCount(), 24);
}

TEST(LoadParameterLists, GroupedRowsOfTheSinkAndTheIdManager) {
    ScratchDir dir;  // the devices read and write their per-type settings file in the current folder
    struct OwnedList {
        CPtrList list{10};
        // Frees the rows on every way out, including the early return of a failed ASSERT_GE. The
        // list itself is destroyed after this body has run.
        ~OwnedList() { DeleteParameterList(&list); }
    };
    OwnedList sink, manager;
    // The device is a temporary that is gone at the end of this statement, so the names read below
    // come from rows that outlive it.
    CGLPartSink().BuildGroupedParameterList(&sink.list);
    CGLPalletIDManager().BuildGroupedParameterList(&manager.list);
    const auto sinkNames = ParameterNames(&sink.list);
    const auto managerNames = ParameterNames(&manager.list);
    for (const char* gone : {"Color2", "Color3", "Speed", "BarCode", "Form"}) {
        EXPECT_FALSE(Has(sinkNames, gone)) << gone;
        EXPECT_FALSE(Has(managerNames, gone)) << gone;
    }
    // The row's name is matched exactly, in this spelling.
    EXPECT_TRUE(Has(managerNames, "Dimention"));
    // With 0 or 1 names, size() - 2 would wrap round to a huge index.
    ASSERT_GE(sinkNames.size(), 2u);
    EXPECT_EQ(sinkNames[sinkNames.size() - 2], "Limit");
    // The order differs from the flat list above, where Interval comes before Limit and
    // LogChildElementCount is last.
    EXPECT_EQ(sinkNames.back(), "Interval");
}
