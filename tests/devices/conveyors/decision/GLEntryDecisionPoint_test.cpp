// The entry decision point in front of an automated warehouse: a new load waits at the end of its
// conveyor until the warehouse host has placed it, then goes on to the next device; the record,
// the add-device row and the sheet.
#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <vector>

#include "devices/conveyors/ConveyorTestSupport.h"
#include "core/ConnectElements.h"
#include "core/undo/UndoManager.h"
#include "devices/buffers/GLAutoWareHouseSIM.h"
#include "devices/conveyors/decision/GLEntryDecisionPoint.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "devices/loads/sinks/GLPartSink.h"
#include "fw/ui/CommandTable.h"
#include "propsheet/GeneralDialog.h"

namespace {

// A warehouse host that keeps the requests and, when told to, answers inside the request.
class AnsweringHost : public CGLAutoWareHouseSIM {
public:
    // Holds the load's name rather than its pointer, so a recorded request can still be compared
    // after the load has moved on; a null load is recorded as an empty name.
    struct LocationRequest {
        CString element, barcode;
        int group = 0;
        CString load;
    };
    // Off by default, so a test can look at the waiting state first and then answer through the
    // gate itself.
    bool answerAtOnce = false;
    std::vector<LocationRequest> requests;
    const std::vector<LocationRequest>& GetLocationRequests() const { return requests; }
    // The request is stored before any answer, so it is counted even when no gate of that name is
    // found. With answerAtOnce set, SetEntryDecision runs while the gate is still inside the query
    // that asked.
    void AssignStorageLocation(const CString& element, const CString& barcode, int group, CGLElement* load) override {
        requests.push_back({element, barcode, group, load ? load->GetName() : CString()});
        if (!answerAtOnce) return;
        auto* gate = DynamicDownCast<CGLEntryDecisionPoint>(GetDocument()->FindElementByName(element));
        if (gate) gate->SetEntryDecision(barcode, 1, 2, 3, "A1");
    }
};

// conveyor (2 m at 0.8 m/s) -> gate -> sink, the host linked to the gate on "ControlConnect2".
class EntryDecisionPointTest : public ConveyorTest {
protected:
    void SetUp() override {
        conveyor = AddConveyor("CONVEYER_00001");
        gate = new CGLEntryDecisionPoint(2.0f, 0.0f, 0.0f, "ENTRY_DECISION_POINT_00002", ++m_number, &m_doc);
        m_doc.AddElement(gate, TRUE);
        sink = new CGLPartSink;
        sink->SetDeviceNameEx("PART_SINK_00003", FALSE);
        sink->SetElementNumberOnly(++m_number);
        m_doc.AddElement(sink, TRUE);
        ASSERT_TRUE(ConnectElements(conveyor, gate, 0, 0, 0));
        ASSERT_TRUE(ConnectElements(gate, sink, 0, 0, 0));
        host = new AnsweringHost;
        host->SetDeviceNameEx("AUTO_WARE_HOUSE_00004", FALSE);
        // The immediate answer finds the gate by name through GetDocument(), so the host needs the
        // document before it is asked anything.
        host->SetDocument(&m_doc);
        m_doc.AddElement(host, TRUE);
        // Requests reach the host through this link; once a test removes it, the host's list stays
        // empty.
        gate->AddControlLink2("ControlConnect2", host);
    }
    // Uses EXPECT because a gtest ASSERT cannot stand in a function that returns a value; the box
    // is therefore returned even if the conveyor refused it.
    CGLBox* OnConveyor(const char* name, const char* barcode) {
        CGLBox* box = AddBox(name, 0.4f, barcode);
        EXPECT_TRUE(conveyor->AcceptLoad(box));
        return box;
    }

    CGLConveyer* conveyor = nullptr;
    CGLEntryDecisionPoint* gate = nullptr;
    CGLPartSink* sink = nullptr;
    AnsweringHost* host = nullptr;
};

}  // namespace

TEST_F(EntryDecisionPointTest, ALoadWaitsForTheHostsPlaceAndThenReachesTheSink) {
    CGLBox* pallet = OnConveyor("P1", "B100");
    // The whole 2 m takes 2.5 s at 0.8 m/s, so at least half of this run is spent waiting at the
    // end.
    Run(5.0f);  // long past the conveyor's end
    ASSERT_EQ(host->GetLocationRequests().size(), 1u);
    // A reference into the host's vector: it holds only until another request is pushed, so it is
    // read before anything could add one.
    const AnsweringHost::LocationRequest& asked = host->GetLocationRequests()[0];
    EXPECT_EQ(asked.element, gate->GetName());
    EXPECT_EQ(asked.barcode, "B100");
    EXPECT_EQ(asked.group, 0);
    EXPECT_EQ(asked.load, "P1");
    // A closed gate does not take the load over; it stays the conveyor's child until it is let
    // through.
    EXPECT_EQ(pallet->GetParent(), conveyor);
    EXPECT_EQ(gate->GetLastLoadName(), "P1");
    EXPECT_EQ(gate->IsDecided(), 0);
    EXPECT_FLOAT_EQ(gate->GetEntrySpace(conveyor, pallet), 0.0f);  // asked again: still closed, not re-sent
    EXPECT_EQ(host->GetLocationRequests().size(), 1u);

    // Bank, bay and level get different numbers so that swapped arguments would show. They are
    // written to the load while it still stands on the conveyor.
    gate->SetEntryDecision("B100", 2, 7, 3, "D9");
    EXPECT_EQ(gate->IsDecided(), 1);
    EXPECT_EQ(pallet->GetBank(), 2);
    EXPECT_EQ(pallet->GetBay(), 7);
    EXPECT_EQ(pallet->GetLevel(), 3);
    EXPECT_EQ(pallet->GetDestination(), "D9");
    // The same query gave 0 before the decision; once decided, the gate passes on what its next
    // device answers.
    EXPECT_FLOAT_EQ(gate->GetEntrySpace(conveyor, pallet), FLT_MAX);  // the sink's room
    Run(1.0f);
    EXPECT_EQ(pallet->GetParent(), sink);
    EXPECT_TRUE(Loads(conveyor).empty());
    EXPECT_EQ(host->GetLocationRequests().size(), 1u);
}

TEST_F(EntryDecisionPointTest, TheAnswerGoesToTheFirstLoadWithTheBarcodeAndAnUnknownBarcodeChangesNothing) {
    CGLBox* first = OnConveyor("P1", "SAME");
    // Moves the first box 1 s x 0.8 m/s = 0.8 m along, which clears the entry for a second box 0.4
    // m long.
    Run(1.0f);
    CGLBox* second = OnConveyor("P2", "SAME");
    // The answer is matched by barcode alone, so the order of the loads decides which of the two
    // equal ones gets it.
    ASSERT_EQ(Loads(conveyor).front(), first);
    gate->SetEntryDecision("OTHER", 4, 4, 4, "X");
    EXPECT_EQ(gate->IsDecided(), 0);
    gate->SetEntryDecision("SAME", 2, 7, 3, "D9");
    EXPECT_EQ(first->GetBay(), 7);
    // Bay 0 and an empty destination are what an undecided load carries, so the second box was not
    // touched.
    EXPECT_EQ(second->GetBay(), 0);
    EXPECT_EQ(second->GetDestination(), "");
}

TEST_F(EntryDecisionPointTest, QueriesWithoutASenderAHostOrANextDeviceStayClosed) {
    CGLBox* pallet = OnConveyor("P1", "B100");
    // A query with no sender is turned away before the load is registered: the last load name
    // stays empty and no request goes out.
    EXPECT_FLOAT_EQ(gate->GetEntrySpace(nullptr, pallet), 0.0f);
    EXPECT_EQ(gate->GetLastLoadName(), "");
    EXPECT_TRUE(host->GetLocationRequests().empty());

    // Without a host on the port the load is registered but nobody is asked, and it waits.
    gate->RemoveControlLink2(host);
    Run(5.0f);
    EXPECT_EQ(gate->GetLastLoadName(), "P1");
    EXPECT_TRUE(host->GetLocationRequests().empty());
    EXPECT_EQ(pallet->GetParent(), conveyor);

    // No next device: nothing passes, however the host answered.
    gate->SetEntryDecision("B100", 1, 1, 1, "");
    // The decision has already been given, so the missing next device is what closes the gate
    // here.
    gate->SetNextDevice(nullptr);
    EXPECT_FLOAT_EQ(gate->GetEntrySpace(conveyor, pallet), 0.0f);
    EXPECT_EQ(gate->AcceptLoad(pallet), 0);
}

TEST_F(EntryDecisionPointTest, AHostAnsweringAtOnceLetsTheLoadPassAtTheNextQuestion) {
    host->answerAtOnce = true;
    CGLBox* pallet = OnConveyor("P1", "B7");
    // The answer arrives before this call returns, yet the call still reports 0; the load has to
    // be offered again to pass.
    EXPECT_FLOAT_EQ(gate->GetEntrySpace(conveyor, pallet), 0.0f);
    EXPECT_EQ(gate->IsDecided(), 1);
    EXPECT_EQ(pallet->GetDestination(), "A1");
    Run(5.0f);
    EXPECT_EQ(pallet->GetParent(), sink);
}

TEST_F(EntryDecisionPointTest, ALooseContainerPassesItsGroupToTheHost) {
    auto* container = new CGLPalletOfBara;
    container->SetDeviceNameEx("BARA_1", FALSE);
    container->SetElementNumberOnly(++m_number);
    container->SetBarcode("C1");
    // Group 12 differs from the 0 seen for a plain box and from the record's default, so a group
    // that was not passed on would show.
    container->SetGroupNumber(12);
    m_doc.AddElement(container, TRUE);
    // The container is never put on the conveyor, which only serves as the sender; the gate asks
    // for it all the same.
    EXPECT_FLOAT_EQ(gate->GetEntrySpace(conveyor, container), 0.0f);
    ASSERT_EQ(host->GetLocationRequests().size(), 1u);
    EXPECT_EQ(host->GetLocationRequests()[0].group, 12);
}

TEST_F(EntryDecisionPointTest, TheRecordKeepsTheLoadAskedAboutAndTheDecision) {
    CGLBox* pallet = OnConveyor("P1", "B100");
    // Asking directly registers the load without running the line, so both the name and the
    // decision are set before saving.
    gate->GetEntrySpace(conveyor, pallet);
    gate->SetEntryDecision("B100", 1, 1, 1, "");
    CKorvexDoc again;
    ASSERT_TRUE(again.LoadFromBytes(m_doc.SaveToBytes()));
    // Loading builds new objects, so the gate is looked up by name in the second document instead
    // of using the fixture's pointer.
    auto* copy = DynamicDownCast<CGLEntryDecisionPoint>(again.FindElementByName(gate->GetName()));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetLastLoadName(), "P1");
    EXPECT_EQ(copy->IsDecided(), 1);
    EXPECT_FLOAT_EQ(copy->GetLength(), 0.2f);
    EXPECT_EQ(copy->GetDocument(), &again);
    again.OnCloseDocument();
}

TEST_F(EntryDecisionPointTest, TheAddDeviceRowPlacesALightBlueCubeInOneUndoStep) {
    CCommandTable commands;
    m_doc.AddDocumentCommands(commands);
    ASSERT_TRUE(commands.Update(33153).m_bEnabled);
    // Both counts are taken before the command, because command and click together must add one
    // element and one undo step.
    const int undo = m_doc.GetUndoManager()->GetUndoCount();
    const int models = m_doc.GetModelList().GetCount();
    commands.Execute(33153);
    m_doc.OnPlacementClick();
    ASSERT_EQ(m_doc.GetModelList().GetCount(), models + 1);
    // The new element is expected at the tail of the model list, whose entries are untyped and
    // need the cast before the class check.
    auto* placed = DynamicDownCast<CGLEntryDecisionPoint>(static_cast<CGLElement*>(m_doc.GetModelList().GetTail()));
    ASSERT_NE(placed, nullptr);
    // The prefix is 21 characters long; what follows it is left out of the comparison.
    EXPECT_EQ(placed->GetName().Left(21), "ENTRY_DECISION_POINT_");
    EXPECT_EQ(m_doc.GetUndoManager()->GetUndoCount(), undo + 1);
    for (float size : {placed->GetLength(), placed->GetWidth(), placed->GetHeight()}) EXPECT_FLOAT_EQ(size, 0.2f);
    EXPECT_FLOAT_EQ(placed->GetColor1Red(), 0.5f);
    EXPECT_FLOAT_EQ(placed->GetColor1Green(), 0.9f);
    EXPECT_FLOAT_EQ(placed->GetColor1Blue(), 1.0f);

    // Its sheet: the three sizes, the body colour and the visible check.
    ASSERT_EQ(placed->EditProperties(), 1);
    CGeneralDialog* sheet = placed->GetPropertySheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetTitle(), "EntryDecisionPoint");
    EXPECT_EQ(sheet->m_generalPage.m_strClass, "EntryDecisionPoint");
    // The labels start at index 1 and run length, height, width, not the length, width, height
    // order of the size check above.
    EXPECT_EQ(sheet->m_dimensionPage.m_strDimLabel[1], "长度");
    EXPECT_EQ(sheet->m_dimensionPage.m_strDimLabel[2], "高度");
    EXPECT_EQ(sheet->m_dimensionPage.m_strDimLabel[3], "宽度");
    EXPECT_EQ(sheet->m_colorFormPage.m_strColorLabel[1], "本体颜色");
    placed->DestroyProperties();
}
