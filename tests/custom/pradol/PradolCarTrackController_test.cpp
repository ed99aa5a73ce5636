// The car-track controller: the output section a pallet goes to, the restart of the sections'
// clocks, the held jobs, the record and the sheet.
#include <memory>
#include <string>
#include <vector>

#include "PradolDocFixture.h"
#include "core/ElementRoutines.h"
#include "core/Message.h"
#include "core/ParameterList.h"
#include "custom/pradol/PradolAutoWH.h"
#include "custom/pradol/PradolAutoWHController.h"
#include "custom/pradol/PradolCarTrackController.h"
#include "custom/pradol/PradolPallet.h"
#include "devices/conveyors/sections/GLOutputSection.h"
#include "fw/Archive.h"
#include "propsheet/GeneralDialog.h"

namespace {

// An automated warehouse of a given fill rate.
class WarehouseDouble : public CPradolAutoWH {
public:
    // Starts at 100, which the routing test treats as full, so a warehouse is not picked by
    // occupancy until a test lowers this value.
    double occupancy = 100.0;
    double GetOccupancyRate() override { return occupancy; }
};

class CarTrackControllerTest : public PradolDocFixture {
protected:
    CarTrackControllerTest() { controller = Add(new CPradolCarTrackController, "CARTRACK_CONTROLLER_00001"); }

    WarehouseDouble* Warehouse(const char* name) { return Add(new WarehouseDouble, name); }
    // An output section linked to the controller, feeding the warehouse (none: null).
    CGLOutputSection* Section(const char* name, CGLElement* warehouse) {
        // Two links make the route: section to warehouse, and controller to section. The lookup
        // compares the pallet's warehouse name with what the linked sections feed, so a test that
        // leaves out either link gets no section.
        auto* section = Add(new CGLOutputSection, name);
        if (warehouse) section->AddNamedLink2(warehouse);
        controller->AddNamedLink2(section);
        return section;
    }
    CPradolPallet* Pallet(const char* warehouse) {
        auto* pallet = Add(new CPradolPallet, FormatString("PALLET2_%05d", m_number + 1).c_str());
        // The warehouse is given as plain text and not as a link, so a pallet may name one that is
        // not in the model, as "WH9" does below.
        pallet->SetWarehouseName(warehouse);
        return pallet;
    }

    CPradolCarTrackController* controller = nullptr;
};

TEST_F(CarTrackControllerTest, APalletGoesToTheSectionServingItsWarehouse) {
    WarehouseDouble* wh1 = Warehouse("WH1");
    WarehouseDouble* wh2 = Warehouse("WH2");
    Section("OUT_1", wh1);
    Section("OUT_2", wh2);
    Section("OUT_NONE", nullptr);
    // The pallet for the second section is asked about first, so an answer that simply took the
    // first linked section would fail here.
    EXPECT_EQ(controller->GetOutputSectionFor(Pallet("WH2")), CString("OUT_2"));
    EXPECT_EQ(controller->GetOutputSectionFor(Pallet("WH1")), CString("OUT_1"));

    // Without a warehouse name the automated-warehouse controller chooses the least occupied one.
    EXPECT_EQ(controller->GetOutputSectionFor(Pallet("")), CString());
    EXPECT_TRUE(LoggedAs(" Error! 自動倉庫コントローラが接続されていない.", 1, 12));

    // It gets the same two warehouse objects that the sections feed. The least occupied one it
    // picks can therefore be matched to a section: 40 is below 80, so WH2 wins and the answer is
    // OUT_2.
    auto* warehouses = Add(new CPradolAutoWHController, "AUTOWH_CONTROLLER_00001");
    warehouses->AddNamedLink2(wh1);
    warehouses->AddNamedLink2(wh2);
    controller->AddNamedLink2(warehouses);
    wh1->occupancy = 80.0;
    wh2->occupancy = 40.0;
    EXPECT_EQ(controller->GetOutputSectionFor(Pallet("")), CString("OUT_2"));

    // Every warehouse full: no section, not even the one that feeds none.
    wh1->occupancy = wh2->occupancy = 100.0;
    // Drops the lines of the earlier calls, so the checks below see what is logged from here on.
    m_lines.clear();
    EXPECT_EQ(controller->GetOutputSectionFor(Pallet("")), CString());
    // The message carries the warehouse name after its first word. No warehouse was chosen here,
    // so nothing stands there, while the last check finds WH9 in that place.
    EXPECT_TRUE(LoggedAs(" Error! 自動倉庫に接続しているアウトプットセクションがない.", 1, 12));
    EXPECT_TRUE(LoggedAs("クレーンに接続されていません", 1, 12));

    EXPECT_EQ(controller->GetOutputSectionFor(Pallet("WH9")), CString());
    EXPECT_TRUE(LoggedAs(" Error! 自動倉庫WH9に接続しているアウトプットセクションがない.", 1, 12));
}

TEST_F(CarTrackControllerTest, InitialisationRestartsTheSectionsAndResetDeletesTheJobs) {
    // The section feeds no warehouse, which shows that the clock restart depends on the link to
    // the controller alone.
    CGLOutputSection* linked = Section("OUT_1", nullptr);
    auto* unlinked = Add(new CGLOutputSection, "OUT_2");
    linked->SetWaitClock(3.0f);
    unlinked->SetWaitClock(3.0f);
    EXPECT_TRUE(controller->InitializeFromFiles(controller));
    EXPECT_FLOAT_EQ(linked->GetTimerElapsed(), 0.0f);
    // The unlinked section keeps its 3 seconds although it stands in the same document.
    EXPECT_FLOAT_EQ(unlinked->GetTimerElapsed(), 3.0f);

    // The job is handed over as a unique_ptr, so the controller owns it from here and Reset has to
    // drop it.
    controller->AddJob(std::make_unique<CMessage>());
    controller->AddJob(std::make_unique<CMessage>());
    EXPECT_EQ(controller->GetJobCount(), 2);
    EXPECT_EQ(controller->Reset(), 1);
    EXPECT_EQ(controller->GetJobCount(), 0);
    // The test calls Reset once itself but expects the line twice in all, so a change in where or
    // how often it is logged shows up here.
    EXPECT_EQ(CountLogged(" This Device Reset CARTRACK_CONTROLLER_00001."), 2);
}

TEST_F(CarTrackControllerTest, RecordParametersAndSheet) {
    CGLOutputSection* section = Section("OUT_1", nullptr);
    CArchive expected;
    // The qualified call bypasses the override and writes just the base part. The expected bytes
    // are then that part, the number 1 as a 32-bit integer and the map of named links, in this
    // order.
    controller->CGLElement::Serialize(expected);
    expected << int32_t(1);
    SerializeNamedObjectMap(expected, controller->GetNamedLinks2(), controller);
    CArchive stored;
    controller->Serialize(stored);
    EXPECT_EQ(stored.GetBuffer(), expected.GetBuffer());

    const std::vector<uint8_t> model = m_doc.SaveToBytes();
    CKorvexDoc other;
    ASSERT_TRUE(other.LoadFromBytes(model));
    auto* loaded = DynamicDownCast<CPradolCarTrackController>(other.FindElementByName("CARTRACK_CONTROLLER_00001"));
    ASSERT_NE(loaded, nullptr);
    void* link = nullptr;
    ASSERT_TRUE(loaded->GetNamedLinks2().Lookup("OUT_1", link));
    // The link has to be resolved again while loading: it must point at the second document's
    // OUT_1, not at the section of the document that was saved.
    EXPECT_EQ(link, other.FindElementByName("OUT_1"));
    EXPECT_NE(link, section);

    CPtrList list;
    // The list holds untyped pointers to property objects, hence the cast below and the explicit
    // DeleteParameterList, which must come after the last lookup.
    controller->BuildParameterList(&list);
    // The element's whole list, then "Time1".
    EXPECT_EQ(static_cast<CGLElementParamProperty*>(list.GetTail())->GetName(), CString("Time1"));
    for (const char* name : {"Form", "Color2R", "Color3B", "PositionX", "Layer"})
        EXPECT_NE(FindParameter(&list, name), nullptr) << name;
    DeleteParameterList(&list);
    EXPECT_FLOAT_EQ(controller->GetTime1(), 4.0f);
    EXPECT_FLOAT_EQ(controller->GetWidth(), 0.6f);

    controller->EditProperties();
    CGeneralDialog* sheet = controller->GetPropertySheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetTitle(), "CarTrack Controller");
    EXPECT_EQ(sheet->m_dimensionPage.m_strDimLabel[1], "高度");
    EXPECT_EQ(sheet->m_colorFormPage.m_strFormCheckLabel[2], "显示");
    controller->DestroyProperties();
}

}  // namespace
