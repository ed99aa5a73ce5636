// The decision-point conveyor's messages, values and reports, its model-file record and older
// layouts, its undo places, and the three classes' forms.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "DecisionPointTestSupport.h"
#include "devices/conveyors/GatewayTestSupport.h"
#include "common/DocTestSupport.h"
#include "core/MessageValue.h"
#include "fw/Archive.h"

namespace {

using DP = CGLDecisionPointConveyer;

// Adds a gateway named "GW" and a host that records log lines, so that a test can look at both
// ends: what was sent and what was logged.
class DecisionPointMessageTest : public DecisionPointTest {
protected:
    DecisionPointMessageTest() {
        m_gateway.SetDeviceNameEx("GW", FALSE);
        m_doc.SetHost(&m_recording);
    }
    // The recording host is a member of this class and is destroyed before the document in the
    // base class, so it is detached first.
    ~DecisionPointMessageTest() override { m_doc.SetHost(nullptr); }

    // A message of the command from "CTRL" through the gateway, for the event.
    static std::unique_ptr<CMessage> Request(const char* command, const char* event, const char* gateway = "GW") {
        auto m = std::make_unique<CMessage>();
        m->SetCommand(command);
        m->SetSender("CTRL");
        m->SetGateway(gateway);
        m->SetReportEventName(event);
        return m;
    }
    // Searches for a part of a line, so a test need not know what stands before or after the text
    // in the log.
    bool Logged(const std::string& text) const {
        for (const std::string& line : m_recording.messages)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    TestGateway m_gateway;
    RecordingHost m_recording;
};

TEST_F(DecisionPointMessageTest, ABranchSubscriptionGetsOneReportPerBranchingLoad) {
    DP* d = AddDecisionPoint();
    // The link is what lets the device find the gateway named in a message. Tests that leave it
    // out or name another gateway see the message dropped.
    d->AddNamedLink1(&m_gateway);
    // An accepted subscription is stored without an answer, so the gateway must still be empty
    // afterwards.
    d->ReceiveMessage(Request("SetReportEvent", "FinishBranch"));
    ASSERT_EQ(d->GetReportEvents().GetCount(), 1);
    EXPECT_TRUE(m_gateway.received.empty());

    // "X" does not match the default pattern "barcode001", so this load goes straight on and must
    // cause no report. A step of 0.0625 s at 0.8 m/s moves it 0.05 m, from 1.04 to 1.09, past the
    // branching point at 1.05.
    CGLBox* straight = PutAt(d, 1.04f, "X");
    d->UpdateStep(0.0625f, FALSE, nullptr);
    EXPECT_TRUE(m_gateway.received.empty());
    // The first load is moved on so that it does not stand in the way of the second one, which
    // starts at the same place.
    straight->SetX(1.8f);
    CGLBox* load = PutAt(d, 1.04f, "barcode001");
    d->UpdateStep(0.0625f, FALSE, nullptr);
    ASSERT_EQ(m_gateway.received.size(), 1u);
    const CMessage& report = *m_gateway.received[0];
    EXPECT_EQ(report.GetCommand(), "ReportEvent");
    EXPECT_EQ(report.GetSender(), "DP");
    EXPECT_EQ(report.GetGateway(), "GW");
    EXPECT_EQ(report.GetReportEventName(), "FinishBranch");
    // The part fields are present with their types but carry no data of the load: the type is 0
    // and the ID is empty, although the load has a barcode.
    EXPECT_EQ(report.GetValueObject("PartType")->GetTypeName(), "INTEGER");
    EXPECT_EQ(report.GetInt("PartType"), 0);
    EXPECT_EQ(report.GetInt("BranchStatus"), 0);
    EXPECT_EQ(report.GetValueObject("PartID")->GetTypeName(), "STRING");
    EXPECT_EQ(report.GetString("PartID"), "");
    // The load's name follows the status directly, with no space between them.
    EXPECT_TRUE(Logged(" Report Event Finish Branch Branch Status 0" + std::string(load->GetName().c_str())));
    EXPECT_EQ(d->GetReportEvents().GetCount(), 1);  // the subscription stays
}

TEST_F(DecisionPointMessageTest, AnUnknownEventIsAnsweredWithAnErrorAndValueMessagesAreIgnored) {
    DP* d = AddDecisionPoint();
    d->AddNamedLink1(&m_gateway);
    // This device does not offer the "ArrivedBox" event. The error names the failed command in
    // brackets and goes back to the sender of the request through its gateway.
    d->ReceiveMessage(Request("SetReportEvent", "ArrivedBox"));
    ASSERT_EQ(m_gateway.received.size(), 1u);
    const CMessage& error = *m_gateway.received[0];
    EXPECT_EQ(error.GetCommand(), "Error(SetReportEvent)");
    EXPECT_EQ(error.GetString("ErrorInfo"), "Unknown Report Event");
    EXPECT_EQ(error.GetDestination(), "CTRL");
    EXPECT_EQ(error.GetSender(), "DP");
    EXPECT_TRUE(d->GetReportEvents().IsEmpty());

    // These commands get no answer at all, not even an error, and "AddBox" puts no load on the
    // device. The count of 1 is the error from above.
    for (const char* command : {"GetValue", "SetValue", "AddBox"}) d->ReceiveMessage(Request(command, ""));
    EXPECT_EQ(m_gateway.received.size(), 1u);
    EXPECT_EQ(d->GetLoadCount(), 0);
}

TEST_F(DecisionPointMessageTest, AnAnswerOrReportWithoutReceiverIsDroppedAndLogged) {
    DP* d = AddDecisionPoint();
    d->ReceiveMessage(Request("SetReportEvent", "ArrivedBox", "NOWHERE"));
    EXPECT_TRUE(Logged(" No Gateway NOWHERE For Error(SetReportEvent)"));
    // The unknown gateway does not stop the subscription. It is noticed only when a load branches
    // and the report has to be sent.
    d->ReceiveMessage(Request("SetReportEvent", "FinishBranch", "NOWHERE"));
    PutAt(d, 1.04f, "barcode001");
    d->UpdateStep(0.0625f, FALSE, nullptr);
    EXPECT_TRUE(Logged(" No Gateway NOWHERE For ReportEvent"));
    // A report that cannot be delivered does not hold up the load: it has reached the first branch
    // all the same.
    EXPECT_EQ(d->GetSubLine1Loads().GetCount(), 1);
}

TEST_F(DecisionPointMessageTest, ValuesAndSchemas) {
    DP* d = AddDecisionPoint();
    int count = 0;
    // The schema is a flat list of name and type pairs, and the count gives pairs, not items: four
    // items make 2, eight make 4.
    EXPECT_EQ(d->GetWriteValueSchema(&count), "Speed,FLOAT,Power,BOOL");
    EXPECT_EQ(count, 2);
    EXPECT_EQ(d->GetReadValueSchema(&count), "Speed,FLOAT,EntrySpace,FLOAT,Power,BOOL,ChildCount,INTEGER");
    EXPECT_EQ(count, 4);
    PutAt(d, 0.5f, "X");
    CGLBox* branch = AddBox("BR", 0.4f);
    // Puts a load straight onto the branch, so that the device holds two loads while only one of
    // them is on the main line.
    ASSERT_TRUE(d->TakeLoadIntoBranch(branch));
    CMessageValue value;
    ASSERT_EQ(d->GetValueByName("ChildCount", value), 1);
    EXPECT_EQ(value.GetTypeName(), "FLOAT");
    EXPECT_EQ(value.GetFloat(), 1.0);  // the main line only
    ASSERT_EQ(d->GetValueByName("EntrySpace", value), 1);
    // The free space at the entry reaches to the rear of the nearest load: its position 0.5 less
    // half of its 0.4 length leaves 0.3.
    EXPECT_FLOAT_EQ(float(value.GetFloat()), 0.3f);
    EXPECT_EQ(d->GetValueByName("Nothing", value), 0);
}

TEST_F(DecisionPointMessageTest, TheBoxCountGoesIntoTheLogLineOnlyWhenAsked) {
    DP* d = AddDecisionPoint();
    PutAt(d, 0.5f, "X");
    d->SetLogChildElementCount(1);
    // The device has the count switched on in both steps. Only the second argument differs, and
    // without it the log line keeps just its separators.
    d->UpdateStep(0.05f, FALSE, nullptr);
    EXPECT_EQ(m_doc.GetLogLine(), ",,");
    d->UpdateStep(0.05f, TRUE, nullptr);
    EXPECT_NE(std::string(m_doc.GetLogLine().c_str()).find("DP_BOX_COUNT,1"), std::string::npos);
}

// ---- Records ----------------------------------------------------------------------------------

// The class record of version 6 item by item: speed 0.6, form value 5, set-up time 1.5, rotate box 1.
std::vector<uint8_t> Version6Record() {
    // The order and the width of the items are the file format. The int32_t casts fix each integer
    // at four bytes; another type or order would shift everything read after it.
    CArchive ar;
    ar << int32_t(6) << 0.6f << int32_t(5);
    ar << CString("B6") << 1.25f << int32_t(0) << int32_t(4) << int32_t(0);  // barcode, branch, legs, station, regex
    ar << CString("D6") << int32_t(1);                                         // destination, regex
    ar << int32_t(1) << 1.5f;                                                  // rotate box, set-up time
    ar << 60.0f << int32_t(1) << -90.0f << 0.125f;                             // angle, input rotation, join offset
    ar << int32_t(1) << int32_t(0);                                            // branch flag, bunki kan
    return ar.TakeBuffer();
}

TEST_F(DecisionPointTest, AVersion6RecordIsReadWithTheFieldsItHad) {
    DP* d = AddDecisionPoint();
    // A version 6 record holds no start or end length, so the length the device already has is
    // split in two: 3.0 gives 1.5 and 1.5 below.
    d->SetLength(3.0f);
    CArchive in(Version6Record());
    d->SerializeRecord(in);
    // Reading must use up exactly the items of this version. One item too few or too many would
    // upset whatever follows the record in a model file.
    EXPECT_TRUE(in.IsAtEnd());
    EXPECT_FLOAT_EQ(d->GetSpeed(), 0.6f);
    // The record has a single form value, here 5, from which both the form 0 and the belt kind 2
    // are obtained.
    EXPECT_EQ(d->GetForm(), 0);
    EXPECT_EQ(d->GetBeltKind(), 2);
    EXPECT_EQ(d->GetBarcodePattern(), "B6");
    EXPECT_FLOAT_EQ(d->GetBranchLength(), 1.25f);
    EXPECT_EQ(d->GetLegs(), 0);
    EXPECT_EQ(d->GetStationNumber(), 4);
    EXPECT_EQ(d->GetDestinationRegex(), 1);
    // The set-up time of 1.5 in the record comes back as the delay time, with the delay on. The
    // older record in the next test holds 0.0 and leaves the delay off.
    EXPECT_EQ(d->GetDelay(), 1);
    EXPECT_FLOAT_EQ(d->GetDelayTime(), 1.5f);
    EXPECT_EQ(d->GetBranchRotation(), 1);
    EXPECT_FLOAT_EQ(d->GetBranchRotationAngle(), 90.0f);
    EXPECT_FLOAT_EQ(d->GetBranchAngle(), 60.0f);
    EXPECT_FLOAT_EQ(d->GetInputRotationAngle(), -90.0f);
    EXPECT_EQ(d->GetBranchFlag(), 1);
    EXPECT_EQ(d->GetBunkiKan(), 0);
    EXPECT_EQ(d->GetJoinOffsetFlag(), 1);
    EXPECT_FLOAT_EQ(d->GetJoinOffsetCopy(), 0.125f);
    EXPECT_FLOAT_EQ(d->GetStartLength(), 1.5f);
    EXPECT_FLOAT_EQ(d->GetEndLength(), 1.5f);
    // Marks a device read from an old layout; a device read from a current record gives 0 here.
    EXPECT_EQ(d->IsOldOrigin(), 1);
    EXPECT_FLOAT_EQ(d->GetEntrySpaceMember(), 1.5f);
}

TEST_F(DecisionPointTest, OlderRecordsFillWhatTheyLacked) {
    DP* d = AddDecisionPoint();
    // The width must be set before reading, because the conversion uses it: the stored branch
    // length of 1.3 less half of 0.6 gives 1.0. The angle of 30 is there to be replaced, since the
    // record holds none and 90 is taken instead.
    d->SetWidth(0.6f);
    d->SetBranchAngle(30.0f);
    CArchive ar;
    ar << int32_t(1) << 0.5f << int32_t(2) << CString("B1") << 1.3f << int32_t(1) << int32_t(3) << int32_t(0);
    ar << CString("") << int32_t(0) << int32_t(0) << 0.0f;
    CArchive in(ar.TakeBuffer());
    d->SerializeRecord(in);
    EXPECT_TRUE(in.IsAtEnd());
    EXPECT_EQ(d->GetForm(), 2);
    EXPECT_FLOAT_EQ(d->GetBranchLength(), 1.0f);  // less half the width
    EXPECT_FLOAT_EQ(d->GetBranchAngle(), 90.0f);
    EXPECT_FLOAT_EQ(d->GetBranchJoinOffset(), 0.3f);  // worked out at 90 degrees
    EXPECT_EQ(d->GetDelay(), 0);
}

TEST_F(DecisionPointTest, TheCurrentRecordIsWrittenAndReadBackByteForByte) {
    DP* d = AddDecisionPoint();
    d->SetBranchEndBits(2, 9);
    d->SetStationNumber2(5);
    d->SetBranchCondition(4);
    // Start and end length differ from each other and from the default of 1.05, so a swapped or
    // skipped item would show up.
    d->SetStartLength(1.25f);
    d->SetEndLength(0.75f);
    d->SetBranchLength2(0.9f);
    d->SetRatioMode(1);
    d->SetSubLineRatio(2.0f);
    CArchive out;
    d->SerializeRecord(out);
    const std::vector<uint8_t> bytes = out.TakeBuffer();
    DP* copy = AddDecisionPoint("COPY");
    CArchive in(bytes);
    copy->SerializeRecord(in);
    EXPECT_TRUE(in.IsAtEnd());
    // The range was set as two numbers and is read back as text, which shows that the text follows
    // from the stored bits.
    EXPECT_EQ(copy->GetBranchEndBitsText(), "2-9");
    EXPECT_EQ(copy->GetBranchCondition(), 4);
    EXPECT_FLOAT_EQ(copy->GetBranchLength2(), 0.9f);
    EXPECT_FLOAT_EQ(copy->GetSubLineRatio(), 2.0f);
    EXPECT_EQ(copy->IsOldOrigin(), 0);
    CArchive again;
    copy->SerializeRecord(again);
    // Writing the copy again and comparing the bytes also covers the stored fields that have no
    // check of their own above, such as the second station number.
    EXPECT_EQ(again.TakeBuffer(), bytes);
}

class DecisionPointModelTest : public DecisionPointTest {
protected:
    // Saves the document and returns the bytes of the file. EXPECT is used because ASSERT works
    // only in functions that return nothing; after a failure the result may be empty, and the
    // comparison in the test then fails too.
    std::vector<uint8_t> Save(CKorvexDoc& doc, const char* file) {
        EXPECT_TRUE(doc.OnSaveDocument(CString(m_scratch.file(file).c_str())));
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(fw::ReadFileBytes(m_scratch.file(file), bytes));
        return bytes;
    }
};

TEST_F(DecisionPointModelTest, AModelWithAllThreeFormsAndLoadsOnEveryLineIsSavedAndReadBackByteForByte) {
    DP* r = AddDecisionPoint("R");
    auto* l = AddDecisionPoint<CGLLeftDecisionPointConveyer>("L");
    auto* c = AddDecisionPoint<CGLDecisionPointConveyer3>("C");
    // These fields belong to the second branch and get values of their own, so that a mix-up with
    // the first branch or with the defaults would be seen.
    c->SetBarcodePattern2("B2.*");
    c->SetBarcode2Regex(1);
    c->SetBranchDestination2("D2");
    c->SetStationNumber2(7);
    PutAt(r, 0.4f, "X");
    PutAt(l, 0.3f, "Y");
    PutAt(c, 0.5f, "M");
    // The cross form ends up with one load on each of its three lines. Different names and
    // positions let the test tell after loading whether each came back to its own line.
    CGLBox* first = AddBox("F", 0.4f, "barcode001");
    ASSERT_TRUE(c->TakeLoadIntoBranch(first));
    first->SetX(0.6f);
    CGLBox* second = AddBox("S", 0.4f, "barcode000");
    ASSERT_TRUE(c->AcceptLoadToSubLine2(second));
    second->SetX(0.7f);
    const std::vector<uint8_t> bytes = Save(m_doc, "dp.emu");

    CKorvexDoc back;
    ASSERT_TRUE(back.OnOpenDocument(CString(m_scratch.file("dp.emu").c_str())));
    // The cast gives null if the element is missing or has another class, so the checks for null
    // below cover both.
    auto* c2 = DynamicDownCast<CGLDecisionPointConveyer3>(back.FindElementByName("C"));
    auto* l2 = DynamicDownCast<CGLLeftDecisionPointConveyer>(back.FindElementByName("L"));
    auto* r2 = DynamicDownCast<CGLDecisionPointConveyer>(back.FindElementByName("R"));
    ASSERT_NE(c2, nullptr);
    ASSERT_NE(l2, nullptr);
    ASSERT_NE(r2, nullptr);
    EXPECT_EQ(l2->GetDecisionFlags(), CGLDecisionPointConveyer::kFormLeft);
    EXPECT_EQ(c2->GetDecisionFlags(), CGLDecisionPointConveyer::kFormCross);
    // The cast to the base class would accept the derived forms as well, so it is this check that
    // shows "R" came back as the right-hand form.
    EXPECT_EQ(r2->GetDecisionFlags(), CGLDecisionPointConveyer::kFormRight);
    EXPECT_EQ(c2->GetBarcodePattern2(), "B2.*");
    EXPECT_EQ(c2->GetBranchDestination2(), "D2");
    EXPECT_EQ(c2->GetStationNumber2(), 7);
    ASSERT_EQ(c2->GetSubLine2Loads().GetCount(), 1);
    auto* second2 = static_cast<CGLElement*>(c2->GetSubLine2Loads().GetHead());
    EXPECT_EQ(second2->GetName(), "S");
    // The parent must be the device in the new document, not merely some device of the same name.
    EXPECT_EQ(second2->GetParent(), c2);
    EXPECT_FLOAT_EQ(second2->GetX(), 0.7f);
    EXPECT_EQ(c2->GetSubLine1Loads().GetCount(), 1);
    EXPECT_EQ(c2->GetMainLineLoads().GetCount(), 1);
    ASSERT_EQ(l2->GetMainLineLoads().GetCount(), 1);
    EXPECT_EQ(static_cast<CGLElement*>(l2->GetMainLineLoads().GetHead())->GetName(), "Y");
    // Saving the loaded model must give the same file again, which covers everything in it that is
    // not compared one by one above.
    EXPECT_EQ(Save(back, "dp2.emu"), bytes);
}

TEST_F(DecisionPointTest, ACrossRecordOfVersion2DropsItsElementReference) {
    auto* c = AddDecisionPoint<CGLDecisionPointConveyer3>();
    CArchive ar;
    ar << int32_t(2) << CString("OLD") << int32_t(1) << CString("D") << int32_t(0);
    // The older layout ends with an object reference. It is written as null here, and the reader
    // still has to consume it for the archive to be at its end.
    ar.WriteObject(nullptr);
    CArchive in(ar.TakeBuffer());
    c->SerializeCrossRecord(in);
    EXPECT_TRUE(in.IsAtEnd());
    EXPECT_EQ(c->GetBarcodePattern2(), "OLD");
    EXPECT_EQ(c->GetBarcode2Regex(), 1);
    CArchive out;
    c->SerializeCrossRecord(out);
    CArchive expected;
    // Writing always uses version 3: the same four fields, and nothing in place of the old
    // reference.
    expected << int32_t(3) << CString("OLD") << int32_t(1) << CString("D") << int32_t(0);
    EXPECT_EQ(out.TakeBuffer(), expected.TakeBuffer());
}

// ---- Forms, undo places and the element's answers ---------------------------------------------

TEST_F(DecisionPointTest, EachClassBuildsItsForm) {
    DP* r = AddDecisionPoint();
    auto* l = AddDecisionPoint<CGLLeftDecisionPointConveyer>();
    auto* c = AddDecisionPoint<CGLDecisionPointConveyer3>();
    struct Case {
        DP* device;
        int form, branches, kan;
        const char* barcode2;
    } const cases[] = {{r, 1, 1, 2, ""}, {l, 2, 1, 2, ""}, {c, 3, 2, 3, "barcode000"}};
    for (const Case& k : cases) {
        // The start value of -1 shows whether the call fills both results, since 0 is a valid
        // answer for the first.
        int a = -1, b = -1;
        EXPECT_TRUE(k.device->GetEntryInfo(&a, &b));
        EXPECT_EQ(a, 0);
        EXPECT_EQ(b, k.branches) << k.form;
        EXPECT_EQ(k.device->GetDecisionFlags(), k.form);
        // The number is one more than the count of branches: 2 for the forms with one branch and 3
        // for the cross form.
        EXPECT_EQ(k.device->GetBunkiKan(), k.kan) << k.form;
        EXPECT_EQ(k.device->GetBarcodePattern2(), k.barcode2) << k.form;
        EXPECT_EQ(k.device->GetBarcodePattern(), "barcode001");
        EXPECT_FLOAT_EQ(k.device->GetLength(), 2.1f);
        EXPECT_FLOAT_EQ(k.device->GetSpeed(), 0.8f);
        EXPECT_FLOAT_EQ(k.device->GetDelayTime(), 1.0f);
        EXPECT_EQ(k.device->IsTransportDevice(), 1);
        EXPECT_TRUE(k.device->IsSteppable());
    }
    // The value set through this call is the one GetDecisionValue returns, and a value of 2 stands
    // for an angle of 90 degrees.
    r->SetDecisionValue2(2);
    EXPECT_EQ(r->GetDecisionValue(), 2);
    EXPECT_FLOAT_EQ(r->GetDecisionAngle(), 90.0f);
    r->SetTimerValue(2.5f);
    EXPECT_FLOAT_EQ(r->GetBranchSetupTime(), 2.5f);
    EXPECT_FLOAT_EQ(r->GetDelayTime(), 1.0f);  // the release delay is another value
}

TEST_F(DecisionPointTest, UndoFindsAndPutsBackALoadOnTheSecondBranch) {
    auto* c = AddDecisionPoint<CGLDecisionPointConveyer3>();
    CGLBox* a = AddBox("A");
    CGLBox* b = AddBox("B");
    ASSERT_TRUE(c->AcceptLoadToSubLine2(a));
    // The first load is moved away from the entry before the second is accepted, so that both have
    // room and the second one stands behind it at index 1.
    a->SetX(0.9f);
    ASSERT_TRUE(c->AcceptLoadToSubLine2(b));
    // The start values of -5 differ from every expected answer, including the -1 and 0 given for a
    // load that is not found.
    int owner = -5, kind = -5, index = -5, sub = 0;
    double value = 0;
    ASSERT_TRUE(c->GetConnectionKind(b, &owner, &kind, &index, &sub, &value, nullptr));
    // A place is given as owner, kind and index. Owner 1 with kind 0 is the second branch, while a
    // load on the first branch is answered with owner 0 and kind 4. NotifyConnection takes the
    // same numbers to put a load back.
    EXPECT_EQ(owner, 1);
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(index, 1);
    CGLBox* branch = AddBox("C");
    ASSERT_TRUE(c->TakeLoadIntoBranch(branch));
    ASSERT_TRUE(c->GetConnectionKind(branch, &owner, &kind, &index, &sub, &value, nullptr));
    EXPECT_EQ(owner, 0);
    EXPECT_EQ(kind, 4);
    CGLBox* stranger = AddBox("D");
    EXPECT_FALSE(c->GetConnectionKind(stranger, &owner, &kind, &index, &sub, &value, nullptr));
    EXPECT_EQ(owner, -1);
    EXPECT_EQ(kind, 0);

    // Empties the list behind the device's back, so that the two loads can be put back the way an
    // undo does it.
    c->GetSubLine2Loads().RemoveAll();
    EXPECT_TRUE(c->NotifyConnection(b, 1, 0, 5, 0, 0.0, nullptr));  // past the end: at the tail
    // Index 0 inserts before the load already there, so the original order, A ahead of B, is
    // restored although B was put back first.
    EXPECT_TRUE(c->NotifyConnection(a, 1, 0, 0, 0, 0.0, nullptr));
    // Kind 1 on the second branch and owner 2 are places this device does not have. Both are
    // refused, and the list keeps its two loads.
    EXPECT_FALSE(c->NotifyConnection(stranger, 1, 1, 0, 0, 0.0, nullptr));
    EXPECT_FALSE(c->NotifyConnection(stranger, 2, 0, 0, 0, 0.0, nullptr));
    ASSERT_EQ(c->GetSubLine2Loads().GetCount(), 2);
    EXPECT_EQ(c->GetSubLine2Loads().GetHead(), a);
}

TEST_F(DecisionPointTest, ADeletedLoadLeavesItsLineAndTheDeviceTakesItsLoadsAlong) {
    auto* c = AddDecisionPoint<CGLDecisionPointConveyer3>();
    CGLBox* main = PutAt(c, 0.5f, "X");
    CGLBox* second = AddBox("S");
    ASSERT_TRUE(c->AcceptLoadToSubLine2(second));
    // Read while the load is still on the second branch. Its removal gives back its length of 0.4
    // to the entry space, so a deleted load must not go on taking up room.
    const float before = c->GetEntrySpaceMember();
    m_doc.RemoveElement(second, TRUE);
    EXPECT_TRUE(c->GetSubLine2Loads().IsEmpty());
    EXPECT_FLOAT_EQ(c->GetEntrySpaceMember(), before + 0.4f);
    CGLBox* first = AddBox("F");
    ASSERT_TRUE(c->TakeLoadIntoBranch(first));
    // Taken after the second-branch load was deleted, so that load plays no part in the difference
    // of three.
    const int count = m_doc.GetModelList().GetCount();
    m_points.clear();
    m_doc.RemoveElement(c, TRUE);
    EXPECT_EQ(m_doc.GetModelList().GetCount(), count - 3);  // the device, its main-line load and its branch load
    EXPECT_EQ(m_doc.FindElementByName("F"), nullptr);
    // Looks only at the pointer value. The load left the model together with its device, so it
    // must not be accessed any more.
    ASSERT_TRUE(main != nullptr);
}

} // namespace
