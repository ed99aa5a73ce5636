#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/Message.h"
#include "fw/Archive.h"
#include "fw/RecordExtras.h"
#include "tests/core/MessageTestSupport.h"

namespace {

// --- fixture writers: the records field by field ---------------------------------------------

void ClassRecord(CArchive& ar, const char* name, uint16_t schema) {
    ar << uint16_t(0xFFFF) << schema << uint16_t(std::strlen(name));
    ar.Write(name, std::strlen(name));
}

// Value record: mark, text, type, changed flag, item count, items (names only in the complete
// message record).
struct StringItem {
    const char* name;
    const char* text;
    int changed;
};
void ValueRecord(CArchive& ar, const char* text, const char* type, int changed, bool withItemNames = false,
                 std::initializer_list<StringItem> stringItems = {}) {
    ar << int32_t(1) << CString(text) << CString(type) << int32_t(changed) << int32_t(stringItems.size());
    for (const StringItem& item : stringItems) {
        if (withItemNames) ar << CString(item.name);
        ar << int32_t(1) << CString(item.text) << CString("STRING") << int32_t(item.changed) << int32_t(0);
    }
}

// Body of a condition; current layout with the mark. The type name is the one a text or an archive
// gave; a condition built in code has none.
void ConditionBody(CArchive& ar, bool withMark, const char* variable, const char* op, const char* value,
                   const char* type = "INTEGER") {
    if (withMark) ar << int32_t(1);
    ar << CString(type) << CString(variable) << CString(op);
    ValueRecord(ar, value, "INTEGER", 0);
}

// Schema-2 message record: a pending condition (later referenced again from the list), the
// parameters Count and L, report variables Count and Ghost, a count of two variables with
// conditions but the one entry the record holds.
void Schema2Message(CArchive& ar, bool withMark, const char* entryVariable) {
    ClassRecord(ar, "CMessage", 2);                       // class index 1, message 2
    if (withMark) ar << int32_t(1);
    ar << int32_t(77) << 1.5f << 4.0f << int32_t(5) << CString("");
    ar << CString("GW") << CString("HOST") << CString("CONVEYER_00001") << CString("SetReportEvent")
       << CString("ConditionChange") << CString("");
    ar << int32_t(1);                                     // one pending condition
    ClassRecord(ar, "CMessageReportCondition", 1);        // class 3, object 4
    ConditionBody(ar, withMark, entryVariable, ">=", "3");
    ar << int32_t(2);                                     // parameters
    ar << CString("Count");
    ValueRecord(ar, "4", "INTEGER", 1);
    ar << CString("L");
    ValueRecord(ar, "", "LIST", 0, false, {{"A", "a", 0}, {"B", "b", 0}});
    ar << int32_t(2) << CString("Count") << CString("Ghost");  // report variables by name
    ar << int32_t(2);                                     // variables with conditions
    ar << CString(entryVariable) << int32_t(2);
    ar << uint16_t(4);                                    // the pending condition again
    ar << uint16_t(0x8003);                               // a second condition
    ConditionBody(ar, withMark, entryVariable, "<", "9");
}

// A second, small message after the first: class by index, then its record.
void FollowingMessage(CArchive& ar, uint16_t classIndex, bool withMark) {
    ar << uint16_t(0x8000 | classIndex);
    if (withMark) ar << int32_t(1);
    ar << int32_t(0) << 0.0f << 0.0f << int32_t(0) << CString("");
    ar << CString("") << CString("NEXT") << CString("") << CString("After") << CString("") << CString("");
    ar << int32_t(0) << int32_t(0) << int32_t(0) << int32_t(0);
}

// Class record and fields 1 to 12 of a complete record with empty headers.
void CompleteRecordHead(CArchive& ar, int conditionCount) {
    ClassRecord(ar, "CMessage", 3);
    ar << int32_t(1) << int32_t(0) << 0.0f << 0.0f << int32_t(conditionCount) << CString("");
    for (int i = 0; i < 6; ++i) ar << CString("");
}

std::unique_ptr<CMessage> ReadMessage(CArchive& in) {
    std::unique_ptr<CMessage> m;
    ReadMessagePointer(in, m);
    return m;
}

CMessage& RichMessage(CMessage& m) {
    m.SetGateway("SOCKET_1");
    m.SetSender("HOST");
    m.SetDestination("CRANE_00002");
    m.SetCommand("SetReportEvent");
    m.SetReportEventName("ConditionTrueChange");
    m.SetUpdateEventName("AddToWorkList");
    m.SetRepeatInterval(2.5f);
    m.AddRepeatElapsed(0.5f);
    m.SetInt("Priority", 3);
    m.SetString("Barcode", "托盘-1");
    for (const char* name : {"A", "B", "C"}) {
        auto item = std::make_unique<CMessageValue>();
        item->SetString(CString("item ") + name);
        m.AddListItem("Items", name, std::move(item));
    }
    // Conditions on two variables, one of which is no parameter.
    m.AddReportCondition("Priority", ">=", 1);
    m.AddReportCondition("Priority", "<", 5);
    m.AddReportCondition("ChildCount", "==", 4);
    m.AddReportCondition("ChildCount", "EveryChange", 0);
    return m;
}

TEST(MessageArchive, RecordIsLaidOutFieldByField) {
    CMessage m;
    m.SetSender("S");
    m.SetCommand("C");
    m.SetInt("N", 4);
    m.AddReportCondition("N", ">", 1);
    auto item = std::make_unique<CMessageValue>();
    item->SetString("x");
    m.AddListItem("L", "", std::move(item));  // an unnamed item: nothing follows the record
    m.SetValueObject("N", nullptr);  // ignored

    CArchive out;
    out.WriteObject(&m);

    CArchive expected;
    ClassRecord(expected, "CMessage", 2);
    expected << int32_t(1) << int32_t(0) << 0.0f << 0.0f << int32_t(1) << CString("");
    expected << CString("") << CString("S") << CString("") << CString("C") << CString("") << CString("");
    expected << int32_t(0);                               // no pending conditions
    // Parameters in the map's order: "L" comes before "N"; list items without their names.
    expected << int32_t(2) << CString("L");
    ValueRecord(expected, "", "LIST", 0, false, {{"first", "x", 1}});
    expected << CString("N");
    ValueRecord(expected, "4", "INTEGER", 1);
    expected << int32_t(1) << CString("N");               // report variables by name
    expected << int32_t(1) << CString("N") << int32_t(1);
    ClassRecord(expected, "CMessageReportCondition", 1);
    expected << int32_t(1) << CString("") << CString("N") << CString(">");
    ValueRecord(expected, "1", "INTEGER", 0);
    const auto& written = out.GetBuffer();
    const auto& wanted = expected.GetBuffer();
    size_t at = 0;
    while (at < written.size() && at < wanted.size() && written[at] == wanted[at]) ++at;
    EXPECT_EQ(at, wanted.size()) << "first difference at byte " << at;
    EXPECT_EQ(written.size(), wanted.size());
}

// The record keeps the headers, the parameters, the report variables that are parameters and the
// conditions of the first variable; what it leaves out (the conditions of further variables, item
// names, report variables of their own) follows it, and comes back, where the record says so. A
// stream without the version header has no record mark to say it: there the record is all.
TEST(MessageArchive, RoundTripKeepsWhatTheRecordHolds) {
    CMessage m;
    RichMessage(m);
    CMessage second;
    second.SetCommand("After");

    CArchive out;
    {
        fw::RecordExtrasBlock extras(out);
        out.WriteObject(&m);
        out.WriteObject(&second);
        out << int32_t(12345);
        extras.Write();
    }

    CArchive in(out.TakeBuffer());
    fw::RecordExtrasBlock extras(in);
    auto back = ReadMessage(in);
    auto next = ReadMessage(in);
    int32_t tail;
    in >> tail;
    EXPECT_EQ(tail, 12345);
    EXPECT_TRUE(extras.Read());
    EXPECT_TRUE(in.IsAtEnd());
    extras.Apply();
    ASSERT_TRUE(back && next);
    EXPECT_EQ(next->GetCommand(), "After");

    EXPECT_EQ(back->GetGateway(), "SOCKET_1");
    EXPECT_EQ(back->GetSender(), "HOST");
    EXPECT_EQ(back->GetDestination(), "CRANE_00002");
    EXPECT_EQ(back->GetCommand(), "SetReportEvent");
    EXPECT_EQ(back->GetReportEventName(), "ConditionTrueChange");
    EXPECT_EQ(back->GetUpdateEventName(), "AddToWorkList");
    EXPECT_FLOAT_EQ(back->GetRepeatInterval(), 2.5f);
    EXPECT_FLOAT_EQ(back->GetRepeatElapsed(), 0.5f);
    EXPECT_EQ(back->GetConditionCount(), 4);  // the written total
    EXPECT_EQ(back->CountConditions(), 4);    // both variables' conditions
    EXPECT_EQ(back->GetInt("Priority"), 3);
    EXPECT_EQ(back->GetString("Barcode"), "托盘-1");
    // The report variable of a parameter's name is that parameter once read (the record names it
    // only); ChildCount, no parameter, comes back with its own value from what follows the record.
    EXPECT_EQ(back->GetReportVariable("Priority"), back->GetValueObject("Priority"));
    std::string described = DescribeMessage(m, true);
    const std::string ownPriority = "var Priority [:]\n";
    ASSERT_NE(described.find(ownPriority), std::string::npos) << described;
    described.replace(described.find(ownPriority), ownPriority.size(),
                      "var Priority [INTEGER:3:changed] (parameter)\n");
    EXPECT_EQ(DescribeMessage(*back, true), described);
    CMessageValue* items = back->GetValueObject("Items");
    ASSERT_TRUE(items);
    ASSERT_EQ(items->GetListItemCount(), 3);
    POSITION pos = items->GetListHeadPosition();
    for (const char* name : {"A", "B", "C"}) {
        const CMessageValue* item = items->GetNextListItem(pos);
        EXPECT_EQ(item->GetText(), CString("item ") + name);
        EXPECT_EQ(item->GetItemName(), name);
    }
    BOOL met = FALSE, report = FALSE;
    back->SetInt("ChildCount", 4);
    back->EvaluateReportConditions(met, report);
    CMessage original;
    RichMessage(original).SetInt("ChildCount", 4);
    BOOL originalMet = FALSE;
    original.EvaluateReportConditions(originalMet, report);
    EXPECT_EQ(met, originalMet);

    // A stream written and read without the version header (the record without its mark) holds
    // the record alone: the first variable's conditions, no item names, no variable of its own.
    CArchive legacyOut;
    legacyOut.m_bVersionHeader = false;
    legacyOut.WriteObject(&m);
    legacyOut << int32_t(12345);
    CArchive legacyIn(legacyOut.TakeBuffer());
    legacyIn.m_bVersionHeader = false;
    auto legacy = ReadMessage(legacyIn);
    legacyIn >> tail;
    EXPECT_EQ(tail, 12345);
    EXPECT_TRUE(legacyIn.IsAtEnd());
    ASSERT_TRUE(legacy);
    EXPECT_EQ(legacy->CountConditions(), 2);
    EXPECT_EQ(legacy->GetReportVariable("Priority"), legacy->GetValueObject("Priority"));
    EXPECT_EQ(legacy->GetReportVariable("ChildCount"), nullptr);  // no parameter of that name
    CMessageValue* legacyItems = legacy->GetValueObject("Items");
    ASSERT_TRUE(legacyItems);
    pos = legacyItems->GetListHeadPosition();
    while (pos) EXPECT_EQ(legacyItems->GetNextListItem(pos)->GetItemName(), "");

    // Without a block (an archive whose owner keeps none) the record is all there is, as the
    // Windows program reads it.
    CArchive plainOut;
    plainOut.WriteObject(&m);
    plainOut << int32_t(12345);
    CArchive plainIn(plainOut.TakeBuffer());
    auto plain = ReadMessage(plainIn);
    plainIn >> tail;
    EXPECT_EQ(tail, 12345);
    EXPECT_TRUE(plainIn.IsAtEnd());
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->CountConditions(), 2);
    EXPECT_EQ(plain->GetReportVariable("ChildCount"), nullptr);

    // From the first save on, a message read back and written again gives the same bytes.
    auto writeWithBlock = [](CMessage& message) {
        CArchive ar;
        fw::RecordExtrasBlock block(ar);
        ar.WriteObject(&message);
        block.Write();
        return ar.TakeBuffer();
    };
    const std::vector<uint8_t> again = writeWithBlock(*back);
    CArchive againIn(again);
    fw::RecordExtrasBlock againExtras(againIn);
    auto third = ReadMessage(againIn);
    ASSERT_TRUE(third);
    EXPECT_TRUE(againExtras.Read());
    againExtras.Apply();
    EXPECT_EQ(writeWithBlock(*third), again);
}

// Names of one hash bucket (m_strPalletName, m_nPriority and Barcode) come back in the order they
// were written: a job queued in a device and saved again keeps its bytes, and so does a message
// whose conditions and report variables share a bucket.
TEST(MessageArchive, NamesOfOneBucketReadBackInTheOrderTheyWereWritten) {
    CMessage m;
    m.SetFloat("m_fXDestination", 0.55f);
    m.SetString("m_strDestinationElementName", "INPUT_00004");
    m.SetInt("m_nMessageType", 2);
    m.SetString("m_strPalletName", "PALLET_00009");
    m.SetInt("m_nPriority", 0);
    m.SetFloat("PalletSize", 1.0f);
    m.SetString("Barcode", "B1");
    m.AddReportCondition("m_nPriority", ">=", 1);
    m.AddReportCondition("Barcode", "EveryChange", 0);
    auto names = [](const CMessage& message) {
        std::vector<std::string> out;
        CString name;
        CMessageValue* value = nullptr;
        for (POSITION pos = message.GetStartParameterPosition(); pos;) {
            message.GetNextParameter(pos, name, value);
            out.push_back(name.str());
        }
        return out;
    };
    auto write = [](CMessage& message) {
        CArchive ar;
        fw::RecordExtrasBlock extras(ar);
        ar.WriteObject(&message);
        extras.Write();
        return ar.TakeBuffer();
    };
    const std::vector<uint8_t> out = write(m);
    CArchive in(out);
    fw::RecordExtrasBlock extras(in);
    auto back = ReadMessage(in);
    extras.Read();
    extras.Apply();
    ASSERT_TRUE(back);
    EXPECT_EQ(names(*back), names(m));
    EXPECT_EQ(write(*back), out);
}

// What the record leaves out goes into the block, and the record is the plain one: mark 1, the
// first variable's conditions, then at once the next object. Earlier saves of this program wrote
// it after the record, marked 2: such bytes read whole and are written back in the plain form.
TEST(MessageArchive, KeptFieldsGoIntoTheBlockAndEarlierMarkTwoRecordsStillRead) {
    CMessage m;
    m.SetCommand("C");
    auto inner = std::make_unique<CMessageValue>();
    inner->SetString("x");
    auto outer = std::make_unique<CMessageValue>();
    outer->SetTypeName("LIST");
    outer->AddListItem("ITEM2", std::move(inner));
    m.AddListItem("L", "ITEM1", std::move(outer));
    m.AddReportCondition("A", "==", 1);
    m.AddReportCondition("B", ">", 2);
    CMessage after;
    after.SetSender("NEXT");
    after.SetCommand("After");

    // The map order of the conditions (and of the report variables, the same names) as written.
    std::vector<std::string> variables;
    for (POSITION pos = m.GetStartConditionPosition(); pos;) {
        CString variable;
        CMessageReportCondition* c = nullptr;
        m.GetNextCondition(pos, variable, c);
        variables.push_back(variable.str());
    }
    ASSERT_EQ(variables.size(), 2u);
    const char* first = variables[0].c_str();
    const char* second = variables[1].c_str();
    auto value = [&](const std::string& v) { return v == "A" ? "1" : "2"; };
    auto op = [&](const std::string& v) { return v == "A" ? "==" : ">"; };

    // The record, fields 1 to 20, with the given mark.
    auto record = [&](CArchive& ar, int mark) {
        ClassRecord(ar, "CMessage", 2);
        ar << int32_t(mark) << int32_t(0) << 0.0f << 0.0f << int32_t(2) << CString("");
        ar << CString("") << CString("") << CString("") << CString("C") << CString("") << CString("");
        ar << int32_t(0);
        ar << int32_t(1) << CString("L");
        ar << int32_t(1) << CString("") << CString("LIST") << int32_t(0) << int32_t(1);
        ar << int32_t(1) << CString("") << CString("LIST") << int32_t(0) << int32_t(1);
        ar << int32_t(1) << CString("x") << CString("STRING") << int32_t(1) << int32_t(0);
        ar << int32_t(2) << CString(first) << CString(second);  // report variables by name
        ar << int32_t(2) << CString(first) << int32_t(1);
        ClassRecord(ar, "CMessageReportCondition", 1);  // class 3, object 4
        ConditionBody(ar, true, first, op(first), value(first), "");
    };

    CArchive out;
    {
        fw::RecordExtrasBlock extras(out);
        out.WriteObject(&m);
        out.WriteObject(&after);
        extras.Write();
    }
    CArchive expected;
    record(expected, 1);
    FollowingMessage(expected, 1, true);
    const std::vector<uint8_t> written = out.GetBuffer();
    const std::vector<uint8_t>& wanted = expected.GetBuffer();
    ASSERT_GT(written.size(), wanted.size());
    EXPECT_EQ(std::vector<uint8_t>(written.begin(), written.begin() + long(wanted.size())), wanted);

    auto readBack = [](const std::vector<uint8_t>& bytes) {
        CArchive in(bytes);
        fw::RecordExtrasBlock extras(in);
        auto message = ReadMessage(in);
        auto next = ReadMessage(in);
        extras.Read();
        EXPECT_TRUE(in.IsAtEnd());
        extras.Apply();
        EXPECT_TRUE(next && next->GetCommand() == "After");
        return message;
    };
    auto back = readBack(written);
    ASSERT_TRUE(back);
    EXPECT_EQ(DescribeMessage(*back, true), DescribeMessage(m, true));

    // The record of an earlier save: mark 2, then the kept fields.
    CArchive earlier;
    record(earlier, 2);
    earlier << int32_t(1) << CString(second) << int32_t(1) << uint16_t(0x8003);
    ConditionBody(earlier, true, second, op(second), value(second), "");
    earlier << int32_t(1) << CString("L") << CString("ITEM1") << CString("ITEM2");
    earlier << int32_t(2);
    for (const char* name : {first, second}) {
        earlier << CString(name);
        ValueRecord(earlier, "", "", 0, true);
    }
    FollowingMessage(earlier, 1, true);
    auto old = readBack(earlier.GetBuffer());
    ASSERT_TRUE(old);
    EXPECT_EQ(DescribeMessage(*old, true), DescribeMessage(m, true));
    CArchive again;
    {
        fw::RecordExtrasBlock extras(again);
        again.WriteObject(old.get());
        again.WriteObject(&after);
        extras.Write();
    }
    EXPECT_EQ(again.GetBuffer(), written);
}

// A message with named LIST items and no conditions: earlier saves wrote a count of -1 further
// condition lists after its record, which reads as none; saved again it reopens with its names.
TEST(MessageArchive, NamedItemsWithoutConditionsReopen) {
    CMessage m;
    m.SetCommand("C");
    auto item = std::make_unique<CMessageValue>();
    item->SetString("x");
    m.AddListItem("L", "ITEM1", std::move(item));

    CArchive earlier;
    ClassRecord(earlier, "CMessage", 2);
    earlier << int32_t(2) << int32_t(0) << 0.0f << 0.0f << int32_t(0) << CString("");
    earlier << CString("") << CString("") << CString("") << CString("C") << CString("") << CString("");
    earlier << int32_t(0);
    earlier << int32_t(1) << CString("L");
    earlier << int32_t(1) << CString("") << CString("LIST") << int32_t(0) << int32_t(1);
    earlier << int32_t(1) << CString("x") << CString("STRING") << int32_t(1) << int32_t(0);
    earlier << int32_t(0) << int32_t(0);                    // no report variables, no conditions
    earlier << int32_t(-1);                                 // further condition lists
    earlier << int32_t(1) << CString("L") << CString("ITEM1");
    earlier << int32_t(0);
    CArchive in(earlier.GetBuffer());
    auto back = ReadMessage(in);
    EXPECT_TRUE(in.IsAtEnd());
    ASSERT_TRUE(back);
    EXPECT_EQ(DescribeMessage(*back, true), DescribeMessage(m, true));

    CArchive out;
    {
        fw::RecordExtrasBlock extras(out);
        out.WriteObject(back.get());
        extras.Write();
    }
    CArchive reopen(out.GetBuffer());
    fw::RecordExtrasBlock extras(reopen);
    auto again = ReadMessage(reopen);
    EXPECT_TRUE(extras.Read());
    extras.Apply();
    ASSERT_TRUE(again);
    EXPECT_EQ(DescribeMessage(*again, true), DescribeMessage(m, true));
}

// Earlier saves of this program wrote the fuller record of schema 3: item names, report variables
// of their own and the conditions of every variable; it reads back whole.
TEST(MessageArchive, FullerRecordOfEarlierSavesReadsWhole) {
    CArchive fixture;
    CompleteRecordHead(fixture, 3);
    fixture << int32_t(0);                                // no pending conditions
    fixture << int32_t(1) << CString("L");
    ValueRecord(fixture, "", "LIST", 0, true, {{"first", "x", 1}, {"second", "y", 0}});
    fixture << int32_t(1) << CString("Own") << int32_t(0);  // a report variable of its own
    ValueRecord(fixture, "2", "INTEGER", 0, true);
    fixture << int32_t(2) << CString("Own") << int32_t(1);
    ClassRecord(fixture, "CMessageReportCondition", 1);   // class 3, object 4
    ConditionBody(fixture, true, "Own", "==", "2");
    fixture << CString("Other") << int32_t(2);
    fixture << uint16_t(0x8003);
    ConditionBody(fixture, true, "Other", ">", "1");
    fixture << uint16_t(0x8003);
    ConditionBody(fixture, true, "Other", "<", "5");
    CArchive in(fixture.TakeBuffer());
    auto m = ReadMessage(in);
    EXPECT_TRUE(in.IsAtEnd());
    ASSERT_TRUE(m);
    EXPECT_EQ(m->CountConditions(), 3);
    ASSERT_TRUE(m->GetReportVariable("Own"));
    EXPECT_EQ(m->GetReportVariable("Own")->GetText(), "2");
    CMessageValue* list = m->GetValueObject("L");
    ASSERT_TRUE(list);
    POSITION pos = list->GetListHeadPosition();
    EXPECT_EQ(list->GetNextListItem(pos)->GetItemName(), "first");
    EXPECT_EQ(list->GetNextListItem(pos)->GetItemName(), "second");
}

// Model files written before the complete record: the conditions of the first variable only.
TEST(MessageArchive, OlderRecordWithVersionHeaderReadsAsWritten) {
    CArchive fixture;
    Schema2Message(fixture, true, "Count");
    FollowingMessage(fixture, 1, true);
    CArchive in(fixture.TakeBuffer());
    auto m = ReadMessage(in);
    auto next = ReadMessage(in);
    EXPECT_TRUE(in.IsAtEnd());
    ASSERT_TRUE(m && next);
    EXPECT_EQ(next->GetSender(), "NEXT");
    EXPECT_EQ(next->GetCommand(), "After");

    EXPECT_EQ(m->GetGateway(), "GW");
    EXPECT_EQ(m->GetDestination(), "CONVEYER_00001");
    EXPECT_EQ(m->GetReportEventName(), "ConditionChange");
    EXPECT_FLOAT_EQ(m->GetRepeatElapsed(), 1.5f);
    EXPECT_FLOAT_EQ(m->GetRepeatInterval(), 4.0f);
    EXPECT_EQ(m->GetConditionCount(), 5);   // the written total
    EXPECT_EQ(m->CountConditions(), 2);     // what the record held
    ASSERT_TRUE(m->GetValueObject("Count"));
    EXPECT_TRUE(m->GetValueObject("Count")->IsChanged());
    // The report variable is the parameter itself; Ghost, no parameter, is dropped.
    EXPECT_EQ(m->GetReportVariable("Count"), m->GetValueObject("Count"));
    EXPECT_EQ(m->GetReportVariable("Ghost"), nullptr);
    const std::string described = DescribeMessage(*m);
    EXPECT_NE(described.find("cond Count Count >= [INTEGER:3] linked"), std::string::npos) << described;
    EXPECT_NE(described.find("cond Count Count < [INTEGER:9] linked"), std::string::npos) << described;
    // List items come back in order, without names.
    CMessageValue* list = m->GetValueObject("L");
    ASSERT_TRUE(list);
    ASSERT_EQ(list->GetListItemCount(), 2);
    POSITION pos = list->GetListHeadPosition();
    EXPECT_EQ(list->GetNextListItem(pos)->GetItemName(), "");
    EXPECT_EQ(list->GetNextListItem(pos)->GetText(), "b");

    // Saved again, the record keeps the variable shared with the parameter, and the reserve read
    // from the file.
    BOOL met, report;
    m->EvaluateReportConditions(met, report);
    EXPECT_TRUE(met);  // 4 >= 3 and 4 < 9
    CArchive out;
    out.WriteObject(m.get());
    const auto& bytes = out.GetBuffer();
    int32_t reserve;
    std::memcpy(&reserve, bytes.data() + 6 + 8 + 4, 4);
    EXPECT_EQ(reserve, 77);
    CArchive again(out.TakeBuffer());
    auto reread = ReadMessage(again);
    EXPECT_EQ(reread->GetReportVariable("Count"), reread->GetValueObject("Count"));
    EXPECT_EQ(DescribeMessage(*reread, true), DescribeMessage(*m, true));
}

TEST(MessageArchive, LegacyLayoutWithoutVersionHeader) {
    CArchive fixture;
    Schema2Message(fixture, false, "Ghost");
    FollowingMessage(fixture, 1, false);
    CArchive in(fixture.TakeBuffer());
    in.m_bVersionHeader = false;
    auto m = ReadMessage(in);
    auto next = ReadMessage(in);
    EXPECT_TRUE(in.IsAtEnd());
    ASSERT_TRUE(m && next);
    EXPECT_EQ(next->GetCommand(), "After");
    EXPECT_EQ(m->GetSender(), "HOST");
    // Ghost's conditions come back, but with no report variable to test they stay unlinked.
    EXPECT_EQ(m->CountConditions(), 2);
    const std::string described = DescribeMessage(*m);
    EXPECT_NE(described.find("cond Ghost Ghost >= [INTEGER:3] unlinked"), std::string::npos) << described;
    BOOL met, report;
    m->EvaluateReportConditions(met, report);
    EXPECT_FALSE(met);
}

// A pending condition that no list takes is kept by the message (no leak, no dangling
// reference in the archive).
TEST(MessageArchive, PendingConditionOutsideEveryListIsKept) {
    CArchive fixture;
    ClassRecord(fixture, "CMessage", 2);
    fixture << int32_t(1) << int32_t(0) << 0.0f << 0.0f << int32_t(1) << CString("X");
    for (int i = 0; i < 6; ++i) fixture << CString("");
    fixture << int32_t(1);
    ClassRecord(fixture, "CMessageReportCondition", 1);
    ConditionBody(fixture, true, "X", "==", "1");
    fixture << int32_t(0) << int32_t(0) << int32_t(0);
    CArchive in(fixture.TakeBuffer());
    auto m = ReadMessage(in);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->CountConditions(), 0);
    EXPECT_EQ(m->GetStartConditionPosition(), nullptr);
}

TEST(MessageArchive, DamagedRecordsRaiseArchiveErrors) {
    CMessage m;
    RichMessage(m);
    CArchive out;
    out.WriteObject(&m);
    const std::vector<uint8_t> bytes = out.TakeBuffer();
    // Every cut raises the archive's error and leaves nothing behind.
    for (size_t n = 0; n < bytes.size(); n += 7) {
        CArchive in(std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(n)));
        EXPECT_THROW(ReadMessage(in), CArchiveException) << n;
    }

    // A schema newer than every record this program reads.
    CArchive future;
    ClassRecord(future, "CMessage", 4);
    future << int32_t(1);
    CArchive futureIn(future.TakeBuffer());
    EXPECT_THROW(ReadMessage(futureIn), CArchiveException);

    // A list that names one condition twice.
    CArchive dupFixture;
    CompleteRecordHead(dupFixture, 2);
    dupFixture << int32_t(0) << int32_t(0) << int32_t(0) << int32_t(1) << CString("V") << int32_t(2);
    ClassRecord(dupFixture, "CMessageReportCondition", 1);
    ConditionBody(dupFixture, true, "V", "==", "1");
    dupFixture << uint16_t(4);
    CArchive dupIn(dupFixture.TakeBuffer());
    EXPECT_THROW(ReadMessage(dupIn), CArchiveException);

    // Negative counts.
    CArchive negative;
    CompleteRecordHead(negative, 0);
    negative << int32_t(-1);
    CArchive negativeIn(negative.TakeBuffer());
    EXPECT_THROW(ReadMessage(negativeIn), CArchiveException);
}

// Two owners for one stored message would free it twice: a second reference is refused.
TEST(MessageArchive, MessageReferencedTwiceIsRefused) {
    CMessage m;
    m.SetCommand("Kept");
    CArchive out;
    out.WriteObject(&m);
    out.WriteObject(&m);
    CArchive in(out.TakeBuffer());
    auto first = ReadMessage(in);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetCommand(), "Kept");
    EXPECT_THROW(ReadMessage(in), CArchiveException);

    CArchive nullRef;
    nullRef.WriteObject(nullptr);
    CArchive nullIn(nullRef.TakeBuffer());
    EXPECT_EQ(ReadMessage(nullIn), nullptr);
}

} // namespace
