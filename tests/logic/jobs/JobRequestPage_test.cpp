// The job request page of a temporary-storage area's sheet, driven through the real area and the
// job managers linked to it: choosing the managers of a kind in the selection dialog, the
// reservation controls following the enables, targets beyond the list, and what applying hands to
// the area.
#include <gtest/gtest.h>

#include <vector>

#include "JobManagerTestBase.h"
#include "devices/buffers/GLKarioki.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/JobManagerSelectDialog.h"
#include "propsheet/JobRequestDialogPage.h"
#include "propsheet/JobRequestSettingsOwner.h"

namespace {

using J = CJobRequestDialogPage;
using D = CJobManagerSelectDialog;

// Copies the list into a vector so that EXPECT_EQ can compare and print it. GetNext hands back the
// current string and moves pos on, and an empty list has a null head position, so it gives an
// empty vector.
std::vector<CString> Texts(const CStringList& list) {
    std::vector<CString> texts;
    for (POSITION pos = list.GetHeadPosition(); pos;) texts.push_back(list.GetNext(pos));
    return texts;
}

// Builds an area whose links give known indexes, opens its sheet at the job request page and
// answers the modal selection dialog by script. The tests set the area's fields before opening the
// page, act through the controls, and read the area again after the sheet's apply.
class JobRequestPageTest : public JobManagerTestBase {
protected:
    CGLKarioki* AddArea(const char* name) {
        auto* area = new CGLKarioki(0.0f, 0.0f, 0.0f, name, ++number, &doc);
        doc.AddElement(area, TRUE);
        return area;
    }
    // An area with the job managers JM_A .. JM_D on "JobRequestConnect1" (a conveyor between them is
    // no manager) and the areas K1, K2 on "ReserveTargetConnect1".
    CGLKarioki* LinkedArea() {
        // The link order fixes the indexes the tests use. The other elements are placed so that
        // counting them would shift a name: JM_C is index 2, but would be 3 if NOT_A_MANAGER
        // counted, and K1 is 0, but would be 1 if NOT_AN_AREA counted.
        CGLKarioki* area = AddArea("AREA");
        for (const char* name : {"JM_A", "JM_B"}) area->AddControlLink1("JobRequestConnect1", AddManager(name));
        area->AddControlLink1("JobRequestConnect1", AddArea("NOT_A_MANAGER"));
        for (const char* name : {"JM_C", "JM_D"}) area->AddControlLink1("JobRequestConnect1", AddManager(name));
        area->AddControlLink1("ReserveTargetConnect1", AddManager("NOT_AN_AREA"));
        for (const char* name : {"K1", "K2"}) area->AddControlLink1("ReserveTargetConnect1", AddArea(name));
        return area;
    }
    // Hides the base fixture's template of the same name. The failures are EXPECTs because ASSERT
    // cannot be used in a function that returns a value. The reference points into the sheet, so
    // it holds only while the sheet exists.
    J& OpenPage(CGLKarioki* area) {
        EXPECT_EQ(area->EditProperties(), 1);
        CGeneralDialog* sheet = area->GetPropertySheet();
        EXPECT_TRUE(sheet->SetActivePage(sheet->GetPageIndex(&sheet->m_jobRequestPage)));
        return sheet->m_jobRequestPage;
    }
    // The selection dialog's next showing: every item chosen in turn (which ticks nothing), the
    // tick boxes of ticks clicked, then OK or Cancel.
    void ScriptSelection(std::vector<int> ticks, UINT button, std::vector<CString>* shown = nullptr) {
        // The lambda runs later, inside the click that opens the dialog, when ScriptSelection has
        // already returned. That is why ticks, button and the pointer are captured by value, and
        // why the vector behind shown must outlive that click.
        ui.ScriptModal([ticks, button, shown](CDialog& dialog) {
            // The cast to a reference throws when a dialog of another class appears, so a wrong
            // dialog cannot be scripted by mistake.
            auto& select = dynamic_cast<D&>(dialog);
            const int count = select.GetItemCount(D::IDC_MANAGER_LIST);
            auto texts = [&select, count] {
                std::vector<CString> t;
                for (int i = 0; i < count; ++i)
                    t.push_back(select.GetItemText(D::IDC_MANAGER_LIST, i) +
                                (select.GetItemCheck(D::IDC_MANAGER_LIST, i) ? "+" : ""));
                return t;
            };
            const std::vector<CString> before = texts();
            if (shown) *shown = before;
            for (int i = 0; i < count; ++i) EXPECT_TRUE(select.UserSelect(D::IDC_MANAGER_LIST, i));
            EXPECT_EQ(texts(), before) << "choosing an item changes no tick";
            // A click toggles, so ticks lists changes and not the final state: {0, 1, 3} on JM_A+,
            // JM_B, JM_C+, JM_D leaves JM_B, JM_C and JM_D ticked.
            for (int i : ticks) EXPECT_TRUE(select.UserToggleCheck(D::IDC_MANAGER_LIST, i));
            select.UserClick(button);
        });
    }
};

TEST_F(JobRequestPageTest, TheSelectionDialogChoosesTheManagersOfAKind) {
    CGLKarioki* area = LinkedArea();
    // A null list has nothing to compare afterwards; the check is that the call returns.
    area->ListLinkedNames("JobRequestConnect1", nullptr);
    CStringList managers, targets, other;
    area->ListLinkedNames("JobRequestConnect1", &managers);
    area->ListLinkedNames("ReserveTargetConnect1", &targets);
    area->ListLinkedNames("RecorderTargetDeviceConnect", &other);
    EXPECT_EQ(Texts(managers), (std::vector<CString>{"JM_A", "JM_B", "JM_C", "JM_D"}));
    EXPECT_EQ(Texts(targets), (std::vector<CString>{"K1", "K2"}));
    EXPECT_TRUE(other.IsEmpty());

    // Indexes are stored as text and count from 0. With four managers linked, "1" is JM_B and "7"
    // lies past the end. They go in before the page opens, which is when it takes them over.
    area->m_JobManagerIndexList[5].AddTail("1");
    area->m_JobManagerIndexList[5].AddTail("7");
    J& page = OpenPage(area);
    EXPECT_EQ(page.GetDlgItemText(J::kKinds[5].managerBox), "JM_B\r\n") << "an index beyond the names shows nothing";
    EXPECT_EQ(page.GetDlgItemText(J::kKinds[3].managerBox), "");

    // The steps share one page and build on each other, so their order matters: what step 1
    // stores, {"0", "2"}, comes back as the ticks on JM_A and JM_C that step 2 expects to be
    // shown.
    struct Step {
        const char* what;
        int kind;
        std::vector<int> ticks;
        UINT button;
        std::vector<CString> shown, stored;
        const char* text;
    } steps[] = {
        {"ticking the 1st and 3rd", 3, {0, 2}, IDOK, {"JM_A", "JM_B", "JM_C", "JM_D"}, {"0", "2"}, "JM_A\r\nJM_C\r\n"},
        {"Cancel keeps the list", 3, {1}, IDCANCEL, {"JM_A+", "JM_B", "JM_C+", "JM_D"}, {"0", "2"}, "JM_A\r\nJM_C\r\n"},
        {"clicking a ticked box unticks it", 3, {0, 1, 3}, IDOK, {"JM_A+", "JM_B", "JM_C+", "JM_D"},
         {"1", "2", "3"}, "JM_B\r\nJM_C\r\nJM_D\r\n"},
        {"OK drops the index beyond the names", 5, {}, IDOK, {"JM_A", "JM_B+", "JM_C", "JM_D"}, {"1"}, "JM_B\r\n"},
    };
    for (const Step& s : steps) {
        std::vector<CString> shown;
        // The script has to be in place before the click, because the click shows the dialog and
        // does not return until it is closed.
        ScriptSelection(s.ticks, s.button, &shown);
        ASSERT_TRUE(page.UserClick(J::kKinds[s.kind].selectButton)) << s.what;
        EXPECT_EQ(shown, s.shown) << s.what;
        EXPECT_EQ(Texts(page.m_selectedManagers[s.kind]), s.stored) << s.what;
        EXPECT_EQ(page.GetDlgItemText(J::kKinds[s.kind].managerBox), s.text) << s.what;
    }
    ASSERT_EQ(area->GetPropertySheet()->OnApplyButton(), 1);
    // The area is compared after the apply; until then the choices were read from the page's own
    // lists. Kind 5 comes back without its "7" because OK rebuilt that list from the ticks.
    EXPECT_EQ(Texts(area->m_JobManagerIndexList[3]), (std::vector<CString>{"1", "2", "3"}));
    EXPECT_EQ(Texts(area->m_JobManagerIndexList[5]), (std::vector<CString>{"1"}));
}

TEST_F(JobRequestPageTest, AnAreaWithNoManagersLinkedOffersAnEmptyList) {
    CGLKarioki* area = AddArea("AREA");
    area->m_JobManagerIndexList[0].AddTail("0");
    J& page = OpenPage(area);
    // Cancel has to come first: it must leave the stored "0" in place although no manager matches
    // it, while OK replaces the list with the empty set of ticks. The other way round, Cancel
    // would have nothing left to keep.
    for (UINT button : {UINT(IDCANCEL), UINT(IDOK)}) {
        std::vector<CString> shown;
        ScriptSelection({}, button, &shown);
        page.UserClick(J::kKinds[0].selectButton);
        EXPECT_TRUE(shown.empty());
        EXPECT_EQ(Texts(page.m_selectedManagers[0]),
                  button == IDOK ? std::vector<CString>{} : std::vector<CString>{"0"});
    }
}

TEST_F(JobRequestPageTest, TheReservationControlsFollowTheEnables) {
    CGLKarioki* area = LinkedArea();
    // Kind 4 starts with request and reservation on and a target inside the list. Kind 6 gets
    // target 5 although two areas are linked, which makes it the out-of-range case.
    area->m_bJobRequestEnabled[4] = 1;
    area->m_bReserveEnabled[4] = 1;
    area->m_nReserveTargetIndex[4] = 1;
    area->m_nReserveTargetIndex[6] = 5;
    J& page = OpenPage(area);
    const J::KindControls& k4 = J::kKinds[4];
    auto states = [&page](std::initializer_list<UINT> ids) {
        std::vector<bool> on;
        for (UINT id : ids) on.push_back(page.IsControlEnabled(id));
        return on;
    };
    // A named list keeps its underlying array alive to the end of the test, so it can be passed to
    // states again and again. The reservation check comes first because it depends on the request
    // alone, while the other four also need the reservation to be on.
    const std::initializer_list<UINT> reservation = {k4.reserveEnabled, k4.reserveTarget, k4.useSize, k4.useBarcode,
                                                     k4.bulkReserve};
    EXPECT_EQ(states(reservation), (std::vector<bool>{true, true, true, true, true}));
    EXPECT_EQ(page.GetItemCount(k4.reserveTarget), 2);
    EXPECT_EQ(page.GetItemText(k4.reserveTarget, 1), "K2");
    EXPECT_EQ(page.GetCurSel(k4.reserveTarget), 1);
    EXPECT_EQ(page.GetCurSel(J::kKinds[6].reserveTarget), -1) << "a target beyond the list shows no selection";
    // Kinds whose request is off (all but 4) have their reservation and kind 0 its picking off.
    EXPECT_EQ(states({J::kKinds[0].reserveEnabled, J::IDC_PICKING, J::kKinds[0].selectButton, J::kKinds[0].managerBox}),
              (std::vector<bool>{false, false, true, true}));

    page.UserClick(k4.enabled);
    EXPECT_EQ(states(reservation), (std::vector<bool>{false, false, false, false, false}));
    page.UserClick(k4.enabled);  // on again: the reservation is still on
    EXPECT_EQ(states(reservation), (std::vector<bool>{true, true, true, true, true}));
    // Turning the reservation off must leave its own check enabled, otherwise the user could not
    // turn it on again.
    page.UserClick(k4.reserveEnabled);
    EXPECT_EQ(states(reservation), (std::vector<bool>{true, false, false, false, false}));
    page.UserClick(k4.enabled);
    page.UserClick(k4.enabled);
    EXPECT_EQ(states(reservation), (std::vector<bool>{true, false, false, false, false}))
        << "on again with the reservation off enables the reservation check only";
    // The reservation is switched on again first, since the target list is disabled without it.
    // The choice reaches the page's member at once and the area with the apply.
    page.UserClick(k4.reserveEnabled);
    page.UserSelect(k4.reserveTarget, 0);
    EXPECT_EQ(page.m_nReserveTarget[4], 0);
    ASSERT_EQ(area->GetPropertySheet()->OnApplyButton(), 1);
    EXPECT_EQ(area->m_nReserveTargetIndex[4], 0);
    // The control showed no selection (-1), yet applying must not write that over the stored 5.
    EXPECT_EQ(area->m_nReserveTargetIndex[6], 5) << "returned unchanged";
    EXPECT_EQ(area->m_bReserveEnabled[4], 1);
}

TEST_F(JobRequestPageTest, ApplyingHandsTheAreaKindZerosPickingAndKeepsTheOthers) {
    CGLKarioki* area = LinkedArea();
    // Kind 0 starts at 0 and the other six at 1, so after one click on the picking check seven
    // ones are expected. A page that reset the kinds without such a check would show up as zeros.
    for (int k = 0; k < 7; ++k) area->m_bPickingRequest[k] = 1;
    area->m_bPickingRequest[0] = 0;
    area->m_bBulkReserve[2] = 1;
    // These flags make the controls usable: picking needs the request of kind 0, and the barcode
    // and bulk checks need both request and reservation of kind 1.
    area->m_bJobRequestEnabled[0] = 1;
    area->m_bJobRequestEnabled[1] = 1;
    area->m_bReserveEnabled[1] = 1;
    area->m_bReserveByBarcode[1] = 0;
    J& page = OpenPage(area);
    page.UserClick(J::IDC_PICKING);
    page.UserClick(J::kKinds[1].useBarcode);
    page.UserClick(J::kKinds[1].bulkReserve);
    // Kind 0 is turned off last, because that disables the picking check. The tick made before
    // must still be applied, so the picking flag ends at 1 while the request flag ends at 0.
    page.UserClick(J::kKinds[0].enabled);
    ASSERT_EQ(area->GetPropertySheet()->OnApplyButton(), 1);
    EXPECT_EQ(std::vector<int>(area->m_bPickingRequest, area->m_bPickingRequest + 7),
              (std::vector<int>{1, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(std::vector<int>(area->m_bJobRequestEnabled, area->m_bJobRequestEnabled + 7),
              (std::vector<int>{0, 1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(area->m_bReserveByBarcode[1], 1);
    EXPECT_EQ(area->m_bBulkReserve[1], 1);
    EXPECT_EQ(area->m_bBulkReserve[2], 1) << "kind 2 has no bulk check: its flag passes through";

    // Any other element receives nothing.
    CGLJobManager* jm = AddManager("JM");
    EXPECT_EQ(AsJobRequestSettingsOwner(jm), nullptr);
    EXPECT_EQ(AsJobRequestSettingsOwner(area), area);
    // Neither call has a result to compare: the page must simply return for an element that is no
    // settings owner and for null.
    page.ApplyToElement(jm);
    page.ApplyToElement(nullptr);
}

}  // namespace
