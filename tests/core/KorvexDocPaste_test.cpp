// Copy, cut and paste of element streams, the multiple-copy paste, the paste and undo-limit
// settings, duplicating and placing single elements.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "common/DocTestSupport.h"
#include "common/ExampleModelList.h"
#include "core/doc/KorvexDoc.h"
#include "core/doc/PasteSettingsDlg.h"
#include "core/undo/UndoSettingsDlg.h"
#include "core/undo/UndoManager.h"
#include "common/FirstFlowModel.h"
#include "common/ScratchDir.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/loads/pallets/GLPallet.h"
#include "fw/Archive.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"

namespace {

class PasteHost : public RecordingHost {
public:
    bool hasView = false;
    float target[3] = {0, 0, 0};
    BOOL xzOnly = FALSE;
    float mouse[2] = {0, 0};
    bool GetPasteTarget(float& x, float& y, float& z, BOOL& onlyXZ) override {
        if (!hasView) return false;
        x = target[0], y = target[1], z = target[2], onlyXZ = xzOnly;
        return true;
    }
    bool GetFloorPointUnderMouse(float& x, float& z) override {
        if (!hasView) return false;
        x = mouse[0], z = mouse[1];
        return true;
    }
};

class PasteTest : public ::testing::Test {
protected:
    ScratchDir scratch;
    CHeadlessUiHost ui;
    ScopedUiHost scopedUi{ui};
    PasteHost host;
    CKorvexDoc doc;

    void SetUp() override {
        ui.SetKeyHeld(UiKey::Control, true);  // devices read from a stream keep built-in defaults
        doc.SetHost(&host);
        BuildFirstFlowModel(doc);  // PALLET_SOURCE_00001, CONVEYER_00002..4, PART_SINK_00005
    }
    void TearDown() override { doc.OnCloseDocument(); }

    CGLConveyer* Conveyor(int number) {
        return static_cast<CGLConveyer*>(doc.FindElementByName(FormatString("CONVEYER_%05d", number)));
    }
    CGLPallet* PutPallet(CGLConveyer* conveyor, int number) {
        auto* pallet = new CGLPallet(0, 0, 0, FormatString("PALLET_%05d", number), number, &doc, nullptr);
        pallet->SetDrawable(0);
        doc.AddElement(pallet, 1);
        EXPECT_TRUE(conveyor->AcceptLoad(pallet));
        return pallet;
    }
    std::vector<uint8_t> Copy(std::initializer_list<CGLElement*> elements) {
        for (CGLElement* e : elements) doc.SelectElement(e);
        CArchive out;
        doc.CopySelection(out);
        return out.TakeBuffer();
    }
    void Merge(const std::vector<uint8_t>& bytes, BOOL fromLibrary = FALSE) {
        CArchive in(bytes);
        doc.MergeArchive(in, fromLibrary);
    }
    void PasteAt(const std::vector<uint8_t>& bytes, float dx, float dy, float dz) {
        CArchive in(bytes);
        doc.PasteCopyAtOffset(in, dx, dy, dz);
    }
    // Every model element has its own name and its own number.
    void ExpectUniqueNamesAndNumbers() {
        std::set<std::string> names;
        std::set<int> numbers;
        for (CObject* o : doc.GetModelList()) {
            auto* e = static_cast<CGLElement*>(o);
            EXPECT_TRUE(names.insert(e->GetName().str()).second) << e->GetName().str();
            EXPECT_TRUE(numbers.insert(e->GetElementNumber()).second) << e->GetName().str();
            EXPECT_FALSE(doc.IsDuplicateElement(e)) << e->GetName().str();
        }
    }
    int UndoCount() { return doc.GetUndoManager()->GetUndoCount(); }
};

TEST_F(PasteTest, CopyOfAPalletWithoutItsConveyorIsALoadStreamThatPutsItBack) {
    CGLPallet* pallet = PutPallet(Conveyor(3), 9);
    ASSERT_EQ(pallet->GetParent(), Conveyor(3));
    const std::vector<uint8_t> bytes = Copy({pallet});

    ASSERT_GE(bytes.size(), 4u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 4), (std::vector<uint8_t>{1, 0, 0, 0}));
    // The stream ends with the carrier's name (one-byte length, then the text).
    const std::string tail = "\x0e" "CONVEYER_00003";
    EXPECT_EQ(std::string(bytes.end() - tail.size(), bytes.end()), tail);
    EXPECT_EQ(doc.GetSelectedCount(), 0);
    EXPECT_FALSE(pallet->IsSelected());

    const int before = doc.GetModelList().GetCount();
    doc.SetModifiedFlag(FALSE);
    Merge(bytes);
    ASSERT_EQ(doc.GetModelList().GetCount(), before + 1);
    ASSERT_EQ(doc.GetSelectedCount(), 1);
    auto* pasted = static_cast<CGLElement*>(doc.GetSelection().GetHead());
    EXPECT_NE(pasted, pallet);
    EXPECT_TRUE(pasted->IsKindOf(RUNTIME_CLASS(CGLPallet)));
    EXPECT_EQ(pasted->GetParent(), Conveyor(3));
    EXPECT_NE(pasted->GetName(), "PALLET_00009");  // the name was taken: renamed
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(UndoCount(), 1);
    ExpectUniqueNamesAndNumbers();
}

TEST_F(PasteTest, CopyOfAConveyorTakesItsPalletAlong) {
    PutPallet(Conveyor(3), 9);
    const std::vector<uint8_t> bytes = Copy({Conveyor(3)});
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 4), (std::vector<uint8_t>{0, 0, 0, 0}));

    const int before = doc.GetModelList().GetCount();
    Merge(bytes);
    ASSERT_EQ(doc.GetModelList().GetCount(), before + 2);
    ASSERT_EQ(doc.GetSelectedCount(), 2);
    auto* conveyor = static_cast<CGLElement*>(doc.GetSelection().GetHead());
    auto* pallet = static_cast<CGLElement*>(doc.GetSelection().GetTail());
    EXPECT_TRUE(conveyor->IsKindOf(RUNTIME_CLASS(CGLConveyer)));
    EXPECT_EQ(pallet->GetParent(), conveyor);
    EXPECT_TRUE(conveyor->GetChildList()->Find(pallet));
    // Links to the conveyors that stayed behind are cut; those conveyors keep theirs.
    EXPECT_EQ(conveyor->GetNextDevice(), nullptr);
    EXPECT_EQ(conveyor->GetPreviousDevice(), nullptr);
    EXPECT_EQ(Conveyor(2)->GetNextDevice(), Conveyor(3));
    EXPECT_EQ(Conveyor(4)->GetPreviousDevice(), Conveyor(3));
    ExpectUniqueNamesAndNumbers();
}

// A model read from a file without the model header writes its file in the older element record,
// which takes masks 0 to 7 for layer numbers and has no area name. The copy-and-paste stream is the
// program's own and always has the current layout: a conveyor of mask 1 with an area name pastes
// back as it was, into that model and into one with the header.
TEST_F(PasteTest, TheStreamOfAModelWithoutTheHeaderKeepsLayerMaskAndAreaName) {
    CGLConveyer* source = Conveyor(3);
    source->SetLayerMask(1);
    source->SetAreaName("AREA_A");
    for (BOOL pasteIntoHeader : {FALSE, TRUE}) {
        SCOPED_TRACE(pasteIntoHeader ? "pasted into a model with the header" : "pasted into the same model");
        doc.SetVersionHeader(FALSE);
        const std::vector<uint8_t> bytes = Copy({source});
        EXPECT_FALSE(doc.UsesCurrentMessageLayout());  // the model keeps its own layout
        doc.SetVersionHeader(pasteIntoHeader);
        for (bool atOffset : {false, true}) {
            if (atOffset) PasteAt(bytes, 1.0f, 0.0f, 0.0f);
            else Merge(bytes);
            ASSERT_EQ(doc.GetSelectedCount(), 1);
            auto* pasted = static_cast<CGLElement*>(doc.GetSelection().GetHead());
            EXPECT_NE(pasted, source);
            EXPECT_TRUE(pasted->IsKindOf(RUNTIME_CLASS(CGLConveyer)));
            EXPECT_EQ(pasted->GetLayerMask(), 1);
            EXPECT_EQ(pasted->GetAreaName(), "AREA_A");
            EXPECT_EQ(doc.UsesCurrentMessageLayout(), pasteIntoHeader);
            doc.ClearSelection();
        }
    }
    doc.SetVersionHeader(TRUE);
}

TEST_F(PasteTest, NameConflictModesOfPasteAndLibrary) {
    const std::vector<uint8_t> bytes = Copy({Conveyor(3)});
    struct Case {
        int mode;
        BOOL library;
        const char* expectedName;  // null: refused
        int expectedNumber;
        const char* message;
    };
    const Case cases[] = {
        {0, FALSE, "CONVEYER_00008", 8, nullptr},
        {2, FALSE, "CONVEYER_00008", 8, nullptr},
        {1, FALSE, nullptr, 0, "存在与CONVEYER_00003相同名称的设备。不粘贴设备。"},
        {1, TRUE, nullptr, 0, "存在与CONVEYER_00003相同名称的设备。不读取设备库文件。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " library " << c.library);
        doc.SetRunningNumber(7);
        doc.SetPasteMode(c.library ? 0 : c.mode);
        doc.SetLibraryPasteMode(c.library ? c.mode : 0);
        const int before = doc.GetModelList().GetCount();
        const size_t boxes = ui.MessageBoxes().size();
        Merge(bytes, c.library);
        if (c.expectedName) {
            ASSERT_EQ(doc.GetModelList().GetCount(), before + 1);
            CGLElement* pasted = doc.FindElementByName(c.expectedName);
            ASSERT_NE(pasted, nullptr);
            EXPECT_EQ(pasted->GetElementNumber(), c.expectedNumber);
            EXPECT_EQ(ui.MessageBoxes().size(), boxes);
            ExpectUniqueNamesAndNumbers();
            doc.ClearSelection();
            doc.GetUndoManager()->ClearHistory();  // nothing keeps it alive for undo
            doc.RemoveElement(pasted, 1);
        } else {
            EXPECT_EQ(doc.GetModelList().GetCount(), before);
            ASSERT_EQ(ui.MessageBoxes().size(), boxes + 1);
            EXPECT_EQ(ui.MessageBoxes().back().text, c.message);
            EXPECT_EQ(doc.GetSelectedCount(), 0);
        }
    }
}

TEST_F(PasteTest, CutThenPasteKeepsAFreeNameAndRenumbersATakenNumber) {
    doc.SelectElement(Conveyor(3));
    CArchive out;
    doc.SetModifiedFlag(FALSE);
    doc.CutSelection(out);
    const std::vector<uint8_t> bytes = out.TakeBuffer();
    EXPECT_EQ(doc.FindElementByName("CONVEYER_00003"), nullptr);
    EXPECT_EQ(Conveyor(2)->GetNextDevice(), nullptr);
    EXPECT_TRUE(doc.IsModified());

    auto* other = new ScriptedElement("OTHER_00003", 3);
    doc.AddElement(other, 1);
    Merge(bytes);  // mode 0
    CGLElement* pasted = doc.FindElementByName("CONVEYER_00003");
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->GetElementNumber(), 6);  // the counter stood at 5
    ExpectUniqueNamesAndNumbers();
}

TEST_F(PasteTest, MultipleCopyShiftsEachCopyAndKeepsLinksInsideIt) {
    const std::vector<uint8_t> bytes = Copy({Conveyor(2), Conveyor(3)});
    const float x2 = Conveyor(2)->GetX(), x3 = Conveyor(3)->GetX();
    const int before = doc.GetModelList().GetCount();
    for (int copy = 1; copy <= 2; ++copy) {
        SCOPED_TRACE(copy);
        doc.SetModifiedFlag(FALSE);
        PasteAt(bytes, 2.0f * float(copy), 0.0f, 0.0f);
        ASSERT_EQ(doc.GetSelectedCount(), 2);
        auto* a = static_cast<CGLElement*>(doc.GetSelection().GetHead());
        auto* b = static_cast<CGLElement*>(doc.GetSelection().GetTail());
        EXPECT_FLOAT_EQ(a->GetX(), x2 + 2.0f * float(copy));
        EXPECT_FLOAT_EQ(b->GetX() - a->GetX(), x3 - x2);
        EXPECT_EQ(a->GetNextDevice(), b);
        EXPECT_EQ(b->GetPreviousDevice(), a);
        EXPECT_EQ(a->GetPreviousDevice(), nullptr);  // the source stayed behind
        EXPECT_EQ(b->GetNextDevice(), nullptr);
        EXPECT_TRUE(doc.IsInModel(a) && doc.IsInModel(b));
        EXPECT_TRUE(doc.IsModified());
        EXPECT_EQ(UndoCount(), copy);
    }
    EXPECT_EQ(doc.GetModelList().GetCount(), before + 4);
    EXPECT_EQ(Conveyor(2)->GetNextDevice(), Conveyor(3));
    ExpectUniqueNamesAndNumbers();
}

// A load stream whose first load's carrier has left the model: that load alone is dropped, the
// other goes onto its carrier, and the paste finishes (names, undo, modified). The strays the
// stream carried are freed (the leak checker watches).
TEST_F(PasteTest, MissingCarrierDropsOnlyItsLoad) {
    CGLPallet* first = PutPallet(Conveyor(2), 9);
    CGLPallet* second = PutPallet(Conveyor(4), 10);
    doc.SetRunningNumber(10);
    const std::vector<uint8_t> bytes = Copy({first, second});
    doc.RemoveElement(Conveyor(2), 1);  // takes its pallet along

    for (bool multiple : {false, true}) {
        SCOPED_TRACE(multiple ? "multiple copy" : "merge");
        const int before = doc.GetModelList().GetCount();
        const int undo = UndoCount();
        doc.SetModifiedFlag(FALSE);
        if (multiple) PasteAt(bytes, 1.0f, 0.0f, 0.0f);
        else Merge(bytes);
        EXPECT_EQ(doc.GetModelList().GetCount(), before + 1);
        ASSERT_EQ(doc.GetSelectedCount(), 1);
        auto* kept = static_cast<CGLElement*>(doc.GetSelection().GetHead());
        EXPECT_EQ(kept->GetParent(), Conveyor(4));
        EXPECT_TRUE(doc.IsInModel(kept));
        EXPECT_EQ(UndoCount(), undo + 1);
        EXPECT_TRUE(doc.IsModified());
        ExpectUniqueNamesAndNumbers();
    }
}

// A load stream cut inside its carrier names is refused as a whole: nothing read joins the model.
TEST_F(PasteTest, LoadStreamCutInItsCarrierNamesChangesNothing) {
    std::vector<uint8_t> bytes = Copy({PutPallet(Conveyor(3), 9)});
    bytes.resize(bytes.size() - 3);
    for (bool multiple : {false, true}) {
        SCOPED_TRACE(multiple ? "multiple copy" : "merge");
        const int before = doc.GetModelList().GetCount();
        const int undo = UndoCount();
        if (multiple) {
            EXPECT_THROW(PasteAt(bytes, 1.0f, 0.0f, 0.0f), CArchiveException);
        } else {
            EXPECT_THROW(Merge(bytes), CArchiveException);
        }
        EXPECT_EQ(doc.GetModelList().GetCount(), before);
        EXPECT_EQ(doc.GetSelectedCount(), 0);
        EXPECT_EQ(UndoCount(), undo);
        EXPECT_EQ(Conveyor(3)->GetChildList()->GetCount(), 1);
    }
}

// A stream with bytes after its end is not the stream it claims to be: paste and multiple copy
// refuse it whole, naming where reading stopped, and the model stays as it was.
TEST_F(PasteTest, StreamsWithBytesAfterTheirEndChangeNothing) {
    const std::vector<uint8_t> loads = Copy({PutPallet(Conveyor(3), 9)});
    const std::vector<uint8_t> devices = Copy({Conveyor(2)});
    for (const auto& [what, stream] : {std::pair{"loads", loads}, {"devices", devices}}) {
        std::vector<uint8_t> bytes = stream;
        bytes.insert(bytes.end(), {0, 0, 0});
        for (bool multiple : {false, true}) {
            SCOPED_TRACE(std::string(what) + (multiple ? ", multiple copy" : ", merge"));
            const int before = doc.GetModelList().GetCount();
            const int undo = UndoCount();
            try {
                if (multiple) PasteAt(bytes, 1.0f, 0.0f, 0.0f);
                else Merge(bytes);
                ADD_FAILURE() << "the stream was taken";
            } catch (const CArchiveException& e) {
                EXPECT_NE(std::string(e.what()).find("3 bytes follow the element list, from offset " +
                                                     std::to_string(stream.size())),
                          std::string::npos)
                    << e.what();
            }
            EXPECT_EQ(doc.GetModelList().GetCount(), before);
            EXPECT_EQ(doc.GetSelectedCount(), 0);
            EXPECT_EQ(UndoCount(), undo);
            EXPECT_EQ(Conveyor(3)->GetChildList()->GetCount(), 1);
        }
    }
}

// A merge keeps the loads read whole before the damage: a load needs its carrier's name too.
TEST_F(PasteTest, MergeOfALoadStreamCutInItsSecondNameKeepsTheFirstLoadOnItsCarrier) {
    std::vector<uint8_t> bytes = Copy({PutPallet(Conveyor(3), 9), PutPallet(Conveyor(4), 8)});
    bytes.resize(bytes.size() - 3);  // inside "CONVEYER_00004"
    const int before = doc.GetModelList().GetCount();
    const int undo = UndoCount();
    EXPECT_THROW(Merge(bytes), CArchiveException);
    ASSERT_EQ(doc.GetModelList().GetCount(), before + 1);
    ASSERT_EQ(doc.GetSelectedCount(), 1);
    auto* kept = static_cast<CGLElement*>(doc.GetSelection().GetHead());
    EXPECT_EQ(kept->GetParent(), Conveyor(3));
    EXPECT_EQ(Conveyor(3)->GetChildList()->GetCount(), 2);
    EXPECT_EQ(Conveyor(4)->GetChildList()->GetCount(), 1);
    EXPECT_EQ(UndoCount(), undo + 1);
    ExpectUniqueNamesAndNumbers();
}

TEST_F(PasteTest, MergePlacesDevicesAroundTheViewsLookAtPoint) {
    const std::vector<uint8_t> bytes = Copy({Conveyor(2), Conveyor(3)});
    const float dx = Conveyor(3)->GetX() - Conveyor(2)->GetX();
    host.hasView = true;
    host.target[0] = 20.0f, host.target[1] = 3.0f, host.target[2] = -4.0f;
    for (BOOL xzOnly : {TRUE, FALSE}) {
        SCOPED_TRACE(xzOnly);
        host.xzOnly = xzOnly;
        Merge(bytes);
        // The reference is the current element: the most recently selected drawn one.
        auto* a = static_cast<CGLElement*>(doc.GetSelection().GetHead());
        auto* b = static_cast<CGLElement*>(doc.GetSelection().GetTail());
        EXPECT_FLOAT_EQ(b->GetX(), 20.0f);
        EXPECT_FLOAT_EQ(b->GetZ(), -4.0f);
        EXPECT_FLOAT_EQ(b->GetY(), xzOnly ? 0.0f : 3.0f);
        EXPECT_FLOAT_EQ(b->GetX() - a->GetX(), dx);
    }
}

// An element that can make another of its kind.
class TwinElement : public ScriptedElement {
public:
    using ScriptedElement::ScriptedElement;
    CGLElement* CreateInstance() override { return new TwinElement("TWIN_00099", 99); }
};

TEST_F(PasteTest, DuplicateSelectsTheNewElementAlone) {
    auto* twin = new TwinElement("TWIN_00009", 9);
    doc.AddElement(twin, 1);
    twin->SetParent(Conveyor(3));
    twin->SetXZ(1.5f, -2.0f);
    doc.SelectElement(Conveyor(2));
    doc.SelectElement(twin);
    doc.SetModifiedFlag(FALSE);
    CGLElement* copy = doc.DuplicateElement(twin);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetName(), "TWIN_00099");
    EXPECT_TRUE(doc.IsInModel(copy));
    EXPECT_FALSE(twin->IsSelected());
    EXPECT_EQ(doc.GetSelectedCount(), 2);  // the other selected element stays
    EXPECT_EQ(doc.GetSelection().GetTail(), copy);
    EXPECT_EQ(copy->GetParent(), Conveyor(3));
    EXPECT_FLOAT_EQ(copy->GetX(), 1.5f);
    EXPECT_FLOAT_EQ(copy->GetZ(), -2.0f);
    EXPECT_TRUE(doc.IsModified());
    twin->SetParent(nullptr);
    copy->SetParent(nullptr);

    // A class that cannot make a copy of itself changes nothing.
    CGLPallet* pallet = PutPallet(Conveyor(3), 10);
    const int before = doc.GetModelList().GetCount();
    EXPECT_EQ(doc.DuplicateElement(pallet), nullptr);
    EXPECT_EQ(doc.GetModelList().GetCount(), before);
}

TEST_F(PasteTest, CreateAtPlacementClampsToTheFloorAndRecordsTheCreation) {
    host.hasView = true;
    host.mouse[0] = 100.0f, host.mouse[1] = -3.0f;
    doc.SetCurrentFloor(1);
    doc.SetFloorElevation(1, 3.0);
    CGLElement* e = doc.CreateElementAtPlacement(RUNTIME_CLASS(CGLConveyer), "STRAIGHT_CONVEYER_");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetName(), "STRAIGHT_CONVEYER_00006");
    EXPECT_EQ(e->GetElementNumber(), 6);
    EXPECT_FLOAT_EQ(e->GetX(), float(doc.GetFloorPlate(1).length * 0.5));
    EXPECT_FLOAT_EQ(e->GetY(), 3.0f);
    EXPECT_FLOAT_EQ(e->GetZ(), -3.0f);
    EXPECT_EQ(doc.FindElementByName("STRAIGHT_CONVEYER_00006"), e);
    EXPECT_EQ(UndoCount(), 1);
}

TEST_F(PasteTest, PasteSettingsCommandsEditTheirOwnMode) {
    ui.ScriptModal([](CDialog& d) {
        EXPECT_EQ(d.GetWindowText(), "粘贴的设定对话框");
        EXPECT_EQ(d.GetDlgItemText(CPasteSettingsDlg::IDC_GROUP), "对粘贴的设定");
        EXPECT_EQ(d.GetCheckedRadioButton(1004, 1007), UINT(CPasteSettingsDlg::IDC_RENAME_ON_CLASH));
        d.UserClick(CPasteSettingsDlg::IDC_PASTE_RENAMED);
        d.UserClick(IDOK);
    });
    doc.OnPasteSettings();
    EXPECT_EQ(doc.GetPasteMode(), 2);
    EXPECT_EQ(doc.GetLibraryPasteMode(), 1);

    ui.ScriptModal([](CDialog& d) {
        EXPECT_EQ(d.GetWindowText(), "设备库站贴设置对话框");
        EXPECT_EQ(d.GetDlgItemText(CPasteSettingsDlg::IDC_GROUP), "设备库的粘贴设定");
        EXPECT_EQ(d.GetCheckedRadioButton(1004, 1007), UINT(CPasteSettingsDlg::IDC_SKIP_ON_CLASH));
        d.UserClick(CPasteSettingsDlg::IDC_RENAME_ON_CLASH);
        d.UserClose();  // cancel keeps the mode
    });
    doc.OnLibraryPasteSettings();
    EXPECT_EQ(doc.GetLibraryPasteMode(), 1);
}

TEST_F(PasteTest, UndoLimitDialog) {
    for (int i = 0; i < 8; ++i) doc.RecordMoveUndo(Conveyor(2));
    ASSERT_EQ(UndoCount(), 8);

    ui.ScriptModal([](CDialog& d) {
        EXPECT_EQ(d.GetWindowText(), "对还原的设定");
        EXPECT_EQ(d.IsDlgButtonChecked(CUndoSettingsDlg::IDC_LIMITED), 1);
        EXPECT_EQ(d.GetDlgItemText(CUndoSettingsDlg::IDC_LIMIT), "100");
        EXPECT_TRUE(d.IsControlEnabled(CUndoSettingsDlg::IDC_LIMIT));
        d.UserSetText(CUndoSettingsDlg::IDC_LIMIT, "5");
        d.UserClick(IDOK);
    });
    doc.OnUndoSettings();
    EXPECT_EQ(doc.GetUndoLimit(), 5);
    EXPECT_EQ(UndoCount(), 5);

    ui.ScriptModal([](CDialog& d) {
        d.UserClick(CUndoSettingsDlg::IDC_LIMITED);
        EXPECT_FALSE(d.IsControlEnabled(CUndoSettingsDlg::IDC_LIMIT));  // usable only while the box is on
        d.UserClick(IDOK);
    });
    doc.OnUndoSettings();
    EXPECT_EQ(doc.GetUndoLimit(), -1);

    // Unlimited shows a cleared box with 0; a new limit below the history cuts it at once.
    for (int i = 0; i < 3; ++i) doc.RecordMoveUndo(Conveyor(2));
    ASSERT_EQ(UndoCount(), 8);
    ui.ScriptModal([](CDialog& d) {
        EXPECT_EQ(d.IsDlgButtonChecked(CUndoSettingsDlg::IDC_LIMITED), 0);
        EXPECT_EQ(d.GetDlgItemText(CUndoSettingsDlg::IDC_LIMIT), "0");
        EXPECT_FALSE(d.IsControlEnabled(CUndoSettingsDlg::IDC_LIMIT));
        d.UserClick(CUndoSettingsDlg::IDC_LIMITED);
        EXPECT_TRUE(d.IsControlEnabled(CUndoSettingsDlg::IDC_LIMIT));
        d.UserSetText(CUndoSettingsDlg::IDC_LIMIT, "2");
        d.UserClick(IDOK);
    });
    doc.OnUndoSettings();
    EXPECT_EQ(doc.GetUndoLimit(), 2);
    EXPECT_EQ(UndoCount(), 2);

    ui.ScriptModal([](CDialog& d) {
        d.UserSetText(CUndoSettingsDlg::IDC_LIMIT, "0");
        d.UserClose();
    });
    doc.OnUndoSettings();
    EXPECT_EQ(doc.GetUndoLimit(), 2);
}

} // namespace

TEST_F(PasteTest, APalletPastedOntoItsConveyorJoinsTheLoadListAndMoves) {
    CGLPallet* original = PutPallet(Conveyor(3), 9);
    const std::vector<uint8_t> bytes = Copy({original});
    Merge(bytes);
    ASSERT_EQ(doc.GetSelectedCount(), 1);
    auto* pasted = static_cast<CGLElement*>(doc.GetSelection().GetHead());
    ASSERT_EQ(pasted->GetParent(), Conveyor(3));
    // Both loads are in the conveyor's list.
    const CObList* loads = Conveyor(3)->GetChildList();
    ASSERT_EQ(loads->GetCount(), 2);
    EXPECT_TRUE(loads->Find(original) && loads->Find(pasted));

    const float start = pasted->GetX();
    doc.SetFixedStep(0.1);
    doc.OnStartStop();
    for (int i = 0; i < 30; ++i) doc.Tick(0.01);
    doc.OnStartStop();
    EXPECT_TRUE(pasted->GetX() > start || pasted->GetParent() != Conveyor(3)) << pasted->GetX();
}

TEST_F(PasteTest, AConveyorTakesPlacedLoadsInOrderAndRefusesOnesTooLong) {
    CGLConveyer* conveyor = Conveyor(3);
    auto* load = new CGLPallet(0, 0, 0, "PALLET_00020", 20, &doc, nullptr);
    doc.AddElement(load, 1);
    load->SetLength(conveyor->GetLength() * 2.0f);
    EXPECT_EQ(conveyor->TakeChildLoad(load), 0);
    EXPECT_EQ(conveyor->GetChildList()->Find(load), nullptr);
    load->SetLength(0.2f);

    // Loads taken at places along the conveyor keep the list in order, front load first; a place
    // off the conveyor is brought onto its end.
    auto* front = new CGLPallet(0, 0, 0, "PALLET_00021", 21, &doc, nullptr);
    doc.AddElement(front, 1);
    front->SetLength(0.2f);
    load->SetPosition(-0.5f, 0.0f, 0.0f);
    front->SetPosition(conveyor->GetLength() - 0.2f, 0.3f, 0.1f);
    EXPECT_EQ(conveyor->TakeChildLoad(load), 1);
    EXPECT_EQ(conveyor->TakeChildLoad(front), 1);
    EXPECT_EQ(conveyor->TakeChildLoad(front), 1);  // taken once
    ASSERT_EQ(conveyor->GetChildList()->GetCount(), 2);
    EXPECT_EQ(conveyor->GetChildList()->GetHead(), front);
    EXPECT_FLOAT_EQ(load->GetX(), 0.0f);
    EXPECT_FLOAT_EQ(front->GetY(), 0.0f);
    EXPECT_EQ(front->GetParent(), conveyor);
    EXPECT_FALSE(front->IsDrawable());
}

// Every element of every example, copied alone and pasted into the model it came from, in both paste
// modes. The stream carries what the element points at (its carrier, the rack and stock around a
// stored load, the loads a device holds): those strays go again without deleting or keeping anything
// of the model or of the paste. The first mode renames the copy and keeps it, the second refuses the
// clashing names and keeps the model as it was; after every paste the model saves and reads back
// whole, and it closes at the end.
TEST(PasteExamples, EachElementCopiedAlonePastesIntoItsOwnModel) {
    ScratchDir scratch;
    CHeadlessUiHost ui;
    ScopedUiHost scopedUi(ui);
    ui.SetKeyHeld(UiKey::Control, true);
    const std::string folder = SourceTreeFolder() + "/examples";
    std::vector<std::string> examples;
    for (const std::string& name : StandaloneExampleModels()) examples.push_back(folder + "/" + name);
    ASSERT_FALSE(examples.empty()) << folder;
    auto names = [](CKorvexDoc& doc) {
        std::vector<CString> out;
        for (CObject* o : doc.GetModelList()) out.push_back(static_cast<CGLElement*>(o)->GetName());
        return out;
    };
    for (const std::string& path : examples) {
        for (int mode : {0, 1}) {
            SCOPED_TRACE(path + (mode ? " refusing clashes" : " renaming"));
            RecordingHost host;
            CKorvexDoc doc;
            doc.SetHost(&host);
            ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
            ASSERT_FALSE(doc.IsPartiallyLoaded());
            doc.SetPasteMode(mode);
            const std::vector<CString> original = names(doc);
            for (const CString& name : original) {
                SCOPED_TRACE(name.c_str());
                CGLElement* element = doc.FindElementByName(name);
                ASSERT_NE(element, nullptr);
                const std::vector<CString> before = names(doc);
                doc.SelectElement(element);
                CArchive out;
                doc.CopySelection(out);
                CArchive in(out.TakeBuffer());
                try {
                    doc.MergeArchive(in, FALSE);
                } catch (const CArchiveException& e) {
                    ADD_FAILURE() << e.what();
                }
                const std::vector<CString> after = names(doc);
                if (mode == 1) EXPECT_EQ(after, before);
                else EXPECT_GE(after.size(), before.size());
                doc.ClearSelection();
                CKorvexDoc again;
                EXPECT_TRUE(again.LoadFromBytes(doc.SaveToBytes())) << again.GetLoadError().c_str();
                EXPECT_EQ(names(again), after);
                again.OnCloseDocument();
            }
            doc.OnCloseDocument();
        }
    }
}
