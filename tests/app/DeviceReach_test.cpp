// A planner reaches every device through the add-device table: every element class that the
// program registers and a planner places has a row that places exactly that class, every row of a
// menu places its class, and every row that only the devices' context menus offer stands in a
// pop-up that some device shows. The classes come from the program's own runtime class registry.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "RecordingMenus.h"
#include "common/DocTestSupport.h"
#include "common/ScratchDir.h"
#include "core/GLElement.h"
#include "core/doc/AddDeviceTable.h"
#include "core/doc/KorvexDoc.h"
#include "custom/pradol/PradolPallet.h"
#include "custom/pradol/PradolStock.h"
#include "devices/cranes/GLBrelMultiCrane.h"
#include "fw/Object.h"
#include "fw/RuntimeClassTable.h"
#include "fw/ui/ContextMenuHost.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"

namespace {

// The element classes with a factory that no row places, each with the reason: loads and parts
// that their owners make, bases, and classes that only stored models bring.
const std::map<std::string, const char*> kNotPlacedByAPlanner = {
    {"CGLElement", "the element base"},
    {"CGLGroup", "made by grouping the selection"},
    {"CGLDXFElement", "a floor drawing's element, not placed in the model"},
    {"CDummyBox", "a placeholder load of the crane's location editing"},
    {"CGLBoxOfCarton", "a load its sources make"},
    {"CGLPalletOfBara", "a load its sources make"},
    {"CPradolBox", "a load of the Pradol pallets"},
    {"CPradolMultiPallet", "a pallet the Pradol stock makes"},
    {"CGLConveyerBlock", "a block of the block conveyor"},
    {"CGLInsertSectionForConveyer", "a section the block conveyor makes"},
    {"CGLMovableRack", "a rack the movable stock builds"},
    {"CGLShootConveyer", "a lane of the satellite-fork crane"},
    {"CGLLifterIOPoint", "an entry point the lifter makes"},
    {"CGLCageInput", "a part the cage stations make"},
    {"CGLCageOutput", "a part the cage stations make"},
    {"CGLEditLocationBox", "the location editor of a rack"},
    {"CGLEditLocationArrow", "the output arrow of a station"},
    {"CGLBrelEditLocationBox", "the location editor of the multi-function crane"},
    {"CInOutputSectionCommon", "the base of the in and out sections"},
    {"CPradolControllerBase", "the base of the Pradol controllers"},
    {"CPradolAutoWH", "the base of the automated warehouses: a plain one is never chosen"},
    {"CGLCargoCartSource", "no command creates it: only stored models bring one"},
    {"CGLColumn", "only read from stored element streams"},
    {"CGLCone", "only read from stored element streams"},
    {"CGLLeftTurnCurveConveyer", "created through its runtime class from stored models"},
    {"CGLRightTurnCurveConveyer", "no command creates it any more"},
    // A test double of this program.
    {"CUnwritableElement", "a test double"},
};

class DeviceReachTest : public ::testing::Test {
protected:
    ScratchDir scratch;
    CHeadlessUiHost ui;
    ScopedUiHost scopedUi{ui};
    FloorClickHost host;
    CKorvexDoc doc;

    void SetUp() override {
        ui.SetKeyHeld(UiKey::Control, true);  // new devices keep their built-in defaults
        doc.SetHost(&host);
    }
    void TearDown() override { doc.OnCloseDocument(); }

    // The element that the row's command and a click in the view placed (the model's last: the
    // parts a device makes with itself come before it); null when the click placed nothing.
    CGLElement* Place(UINT id) {
        const int before = doc.GetModelList().GetCount();
        CGLElement* e = PlaceThroughAddCommand(doc, id);
        return doc.GetModelList().GetCount() > before ? e : nullptr;
    }
    static std::vector<const CRuntimeClass*> ElementClasses() {
        std::vector<const CRuntimeClass*> classes;
        for (const CRuntimeClass* rc : fw::ListRuntimeClasses())
            if (rc->m_pfnCreateObject && rc->IsDerivedFrom(RUNTIME_CLASS(CGLElement))) classes.push_back(rc);
        return classes;
    }
};

TEST_F(DeviceReachTest, EveryClassAPlannerPlacesHasARowThatPlacesExactlyThatClass) {
    size_t count = 0;
    const AddDeviceRow* rows = GetAddDeviceRows(count);
    for (const CRuntimeClass* rc : ElementClasses()) {
        const std::string name = rc->m_lpszClassName;
        SCOPED_TRACE(name);
        std::vector<const AddDeviceRow*> placing;
        for (size_t i = 0; i < count; ++i)
            if (name == rows[i].className || name == rows[i].className2) placing.push_back(&rows[i]);
        if (kNotPlacedByAPlanner.count(name)) {
            // The list holds only classes that no row places.
            EXPECT_TRUE(placing.empty()) << placing.front()->id;
            continue;
        }
        ASSERT_FALSE(placing.empty()) << "no row places " << name;
        // A row placed by a click makes exactly its class; a row relative to the current element
        // hands its class to that element (its own tests show how).
        bool placed = false;
        for (const AddDeviceRow* row : placing) {
            EXPECT_TRUE(IsAddDeviceRowEnabled(*row, &doc) || row->kind == AddDeviceKind::Immediate) << row->id;
            if (row->kind == AddDeviceKind::Immediate || name != row->className) continue;
            CGLElement* e = Place(row->id);
            ASSERT_NE(e, nullptr) << row->id;
            EXPECT_EQ(e->GetRuntimeClass(), rc) << row->id;
            EXPECT_EQ(e->GetName(), FormatString("%s%05d", row->prefix, e->GetElementNumber())) << row->id;
            placed = true;
        }
        if (!placed) {
            for (const AddDeviceRow* row : placing) EXPECT_EQ(row->kind, AddDeviceKind::Immediate) << row->id;
        }
    }
    // Every listed class is one the program registers.
    for (const auto& [name, reason] : kNotPlacedByAPlanner) {
        if (name != "CUnwritableElement") {
            EXPECT_NE(CRuntimeClass::FromName(name.c_str()), nullptr) << name;
        }
    }
}

TEST_F(DeviceReachTest, EveryRowOfAMenuPlacesItsClass) {
    size_t count = 0;
    const AddDeviceRow* rows = GetAddDeviceRows(count);
    for (size_t i = 0; i < count; ++i) {
        const AddDeviceRow& row = rows[i];
        if (row.menu == 0) continue;
        SCOPED_TRACE(row.id);
        ASSERT_TRUE(IsAddDeviceRowEnabled(row, &doc));
        if (IsViewCentreAddDevice(row.id)) {
            // Made at the view centre by the row's factory.
            const AddDeviceFactory* factory = FindAddDeviceFactory(row.id);
            ASSERT_NE(factory, nullptr);
            CGLElement* e = (*factory)(AddDevicePlacement{&doc, 0.0f, 0.0f, 0.0f, "VIEW_CENTRE_00001", 1});
            ASSERT_NE(e, nullptr);
            EXPECT_STREQ(e->GetRuntimeClass()->m_lpszClassName, row.className);
            delete e;
            continue;
        }
        ASSERT_NE(row.kind, AddDeviceKind::Immediate);
        CGLElement* e = Place(row.id);
        ASSERT_NE(e, nullptr);
        EXPECT_STREQ(e->GetRuntimeClass()->m_lpszClassName, row.className);
    }
}

TEST_F(DeviceReachTest, EveryRowOfTheContextMenusStandsInAPopUpThatSomeDeviceShows) {
    // Every class's right click, on a fresh element of the model.
    RecordingMenus menus;
    ContextMenuHost* previous = SetContextMenuHost(&menus);
    for (const CRuntimeClass* rc : ElementClasses()) {
        if (std::string(rc->m_lpszClassName) == "CUnwritableElement") continue;
        auto* e = static_cast<CGLElement*>(rc->CreateObject());
        ASSERT_NE(e, nullptr) << rc->m_lpszClassName;
        e->SetDeviceNameEx(FormatString("RIGHT_CLICKED_%s", rc->m_lpszClassName), FALSE);
        doc.AddElement(e, TRUE);
        doc.ClearSelection();
        doc.SelectElement(e);
        e->GetContextMenu(nullptr, 0, 0);
    }
    // The multi-function crane with a rack on either side shows a pop-up of its own.
    auto* crane = new CGLBrelMultiCrane;
    crane->SetDeviceNameEx("RIGHT_CLICKED_DOUBLE_RACK_CRANE", FALSE);
    crane->SetDoubleRack(1);
    doc.AddElement(crane, TRUE);
    doc.ClearSelection();
    doc.SelectElement(crane);
    crane->GetContextMenu(nullptr, 0, 0);
    // A customer pallet carried by a stock shows the carried pallet's pop-up.
    auto* stock = new CPradolStock;
    stock->SetDeviceNameEx("RIGHT_CLICKED_CARRYING_STOCK", FALSE);
    doc.AddElement(stock, TRUE);
    auto* pallet = new CPradolPallet(0.0f, 0.0f, 0.0f, "RIGHT_CLICKED_CARRIED_PALLET", 2, &doc, stock);
    doc.AddElement(pallet, TRUE);
    doc.ClearSelection();
    doc.SelectElement(pallet);
    pallet->GetContextMenu(nullptr, 0, 0);
    SetContextMenuHost(previous);
    std::set<UINT> shown;
    for (const MenuItem& popup : menus.shown)
        for (UINT id : IdsOf(popup)) shown.insert(id);
    size_t count = 0;
    const AddDeviceRow* rows = GetAddDeviceRows(count);
    for (size_t i = 0; i < count; ++i) {
        const AddDeviceRow& row = rows[i];
        if (row.menu != 0) continue;
        EXPECT_TRUE(shown.count(row.id) != 0) << row.id << " " << row.text;
    }
}

}  // namespace
