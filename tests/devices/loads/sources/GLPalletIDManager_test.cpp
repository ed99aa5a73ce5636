// The pallet ID manager: the IDs it hands out, how reported IDs raise them, finding the manager
// through a source's links, its record and its stored defaults.
#include <gtest/gtest.h>

#include "common/DocTestSupport.h"
#include "common/ScratchDir.h"
#include "common/SettingsFile.h"
#include "devices/loads/boxes/GLBox.h"
#include "devices/loads/sources/GLPalletIDManager.h"
#include "fw/Archive.h"
#include "fw/ProfileFile.h"
#include "fw/ui/HeadlessUiHost.h"
#include "propsheet/GeneralDialog.h"

namespace {

// Drives a pallet ID counter and the lookup that leads from a source to it. The fixture links a
// scripted source to one manager under "IDManagerConnect", so the lookup functions can be called
// with the source alone. Next() advances the counter, and the tests compare what it hands out with
// the ID the manager keeps, the messages that reach the host, the serialized bytes and the
// settings file.
class IdManagerTest : public ::testing::Test {
protected:
    // Members are built from top to bottom, and building the manager already uses the settings
    // file and the Ctrl key, so the scratch directory and UI host must come before it.
    ScratchDir scratch;
    CHeadlessUiHost ui;
    ScopedUiHost scopedUi{ui};
    RecordingHost host;
    CKorvexDoc doc;
    CGLPalletIDManager manager;
    ScriptedElement source{"PALLET_SOURCE_00001", 1};

    void SetUp() override {
        doc.SetHost(&host);
        manager.SetDeviceNameEx("PALLET_ID_MANAGER_00001", FALSE);
        manager.SetDocument(&doc);
        source.AddControlLink1("IDManagerConnect", &manager);
    }
    CString Next() {
        CString id;
        manager.NextId(id);
        return id;
    }
};

TEST_F(IdManagerTest, IdsCountUpInSixDigitsWithTheHeaderWhenUsed) {
    EXPECT_EQ(manager.GetPalletId(), CString("0"));
    // The count starts as a bare "0"; the first call raises it to 1 and pads it to six digits.
    EXPECT_EQ(Next(), CString("000001"));
    manager.SetHeaderUsed(1);
    EXPECT_EQ(Next(), CString("ID000002"));
    // The header goes on the ID handed out, while the stored ID stays plain digits.
    EXPECT_EQ(manager.GetPalletId(), CString("000002"));

    manager.Reset();
    EXPECT_EQ(manager.GetPalletId(), CString("0"));
    // Reset puts the count back to "0" but leaves the header switched on.
    EXPECT_EQ(Next(), CString("ID000001"));
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(IdManagerTest, CountWrapsAfter999999WithAnErrorEvent) {
    manager.SetPalletId("999998");
    EXPECT_EQ(Next(), CString("999999"));
    EXPECT_TRUE(host.messages.empty());
    // 999999 + 1 would need seven digits, so the count restarts at 1, not 0, and one message is
    // sent.
    EXPECT_EQ(Next(), CString("000001"));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0], "PALLET_ID_MANAGER_00001,PalletID is over 1000000");
}

TEST_F(IdManagerTest, ReportedIdsOnlyRaiseTheStoredId) {
    manager.SetPalletId("000120");
    struct {
        const char* reported;
        // The rows share one manager, so order matters: 100 is lower, 120 is equal and "ID000900"
        // carries a header, so all three leave 120; 150 then raises it.
        const char* stored;
    } cases[] = {{"000100", "000120"}, {"000120", "000120"}, {"ID000900", "000120"}, {"000150", "000150"}};
    for (const auto& c : cases) {
        // The result is 1 even when the stored ID does not change: it tells that a manager was
        // found, not that the ID rose.
        EXPECT_EQ(CGLPalletIDManager::UpdateID(&source, c.reported), 1) << c.reported;
        EXPECT_EQ(manager.GetPalletId(), CString(c.stored)) << c.reported;
    }
    EXPECT_EQ(Next(), CString("000151"));

    ScriptedElement unlinked{"OTHER", 2};
    EXPECT_EQ(CGLPalletIDManager::UpdateID(&unlinked, "000999"), 0);
    EXPECT_EQ(manager.GetPalletId(), CString("000151"));
}

TEST_F(IdManagerTest, SourcesFindTheFirstLinkedManager) {
    ScriptedElement other{"OTHER", 2};
    CGLPalletIDManager second;
    ScriptedElement linkedSource{"SOURCE2", 3};
    // Two decoys come before the right answer: a manager under another link name, then an element
    // under the right name that is no manager. The lookup must pass both and stop at second,
    // before the last link.
    linkedSource.AddControlLink1("ControlConnect1", &manager);
    linkedSource.AddControlLink1("IDManagerConnect", &other);
    linkedSource.AddControlLink1("IDManagerConnect", &second);
    linkedSource.AddControlLink1("IDManagerConnect", &manager);
    EXPECT_EQ(FindPalletIdManager(&linkedSource), &second);
    EXPECT_EQ(FindPalletIdManager(&other), nullptr);

    CGLBox box;
    box.SetBarcode("OWN");
    EXPECT_EQ(AssignPalletId(&other, &box), 0);
    EXPECT_EQ(box.GetBarcode(), CString("OWN"));
    // This gets 000001, so the failed call for the unlinked element used up no number.
    EXPECT_EQ(AssignPalletId(&source, &box), 1);
    EXPECT_EQ(box.GetBarcode(), CString("000001"));
    CString id = "untouched";
    EXPECT_EQ(GetNextPalletId(&other, id), 0);
    EXPECT_EQ(id, CString("untouched"));
}

// The manager's own fields, as the record lays them out after the element part.
std::vector<uint8_t> OwnFields(int version, float h, float l, float w, float b, float g, float r, const char* id,
                               const char* header, int useHeader) {
    CArchive out;
    // Height comes before length and width, and blue before red, unlike the argument order of
    // SetDimensions. The casts fix the integers at four bytes.
    out << int32_t(version) << h << l << w << b << g << r << CString(id);
    if (version >= 2) out << CString(header) << int32_t(useHeader);
    return out.GetBuffer();
}

TEST_F(IdManagerTest, RecordLayoutAndRoundTrip) {
    manager.SetPalletId("000042");
    manager.SetHeader("PL");
    manager.SetHeaderUsed(1);
    manager.SetDimensions(2.0f, 3.0f, 4.0f);  // length, width, height
    CArchive out;
    manager.Serialize(out);
    // The element's base record comes first, then the manager's own fields.
    CArchive base;
    // The qualified call skips the manager's override and writes the base part alone.
    manager.CGLElement::Serialize(base);
    std::vector<uint8_t> expected = base.GetBuffer();
    // SetDimensions(2, 3, 4) therefore appears here as 4, 2, 3.
    std::vector<uint8_t> own = OwnFields(2, 4.0f, 2.0f, 3.0f, 0.2f, 0.6f, 0.2f, "000042", "PL", 1);
    expected.insert(expected.end(), own.begin(), own.end());
    EXPECT_EQ(out.GetBuffer(), expected);

    CGLPalletIDManager loaded;
    // An archive built over bytes reads, so the same Serialize call now loads.
    CArchive in(out.GetBuffer());
    loaded.Serialize(in);
    EXPECT_EQ(loaded.GetPalletId(), CString("000042"));
    EXPECT_EQ(loaded.GetHeader(), CString("PL"));
    EXPECT_EQ(loaded.IsHeaderUsed(), 1);
    EXPECT_EQ(loaded.GetHeight(), 4.0f);

    // A first-version record has no header fields: the defaults stay.
    CGLPalletIDManager old;
    CArchive blankBase;
    CGLPalletIDManager().CGLElement::Serialize(blankBase);
    std::vector<uint8_t> v1Bytes = blankBase.GetBuffer();
    // Blue is 0 and red is 1, so a swapped colour order would show in the red check below.
    std::vector<uint8_t> v1Own = OwnFields(1, 1, 1, 1, 0, 0, 1, "000007", "", 0);
    v1Bytes.insert(v1Bytes.end(), v1Own.begin(), v1Own.end());
    CArchive v1(v1Bytes);
    old.Serialize(v1);
    EXPECT_EQ(old.GetPalletId(), CString("000007"));
    EXPECT_EQ(old.GetHeader(), CString("ID"));
    EXPECT_EQ(old.IsHeaderUsed(), 0);
    EXPECT_EQ(old.GetColor1Red(), 1.0f);
}

TEST_F(IdManagerTest, DefaultsAreStoredAndReadUnlessCtrlIsHeld) {
    // Constructed without a settings file: the defaults are written.
    EXPECT_EQ(fw::ReadProfileString(SettingsFile(), "PalletIDManager", "Length", ""), CString("1.000000"));
    // Colours are stored on a 0 to 255 scale: 0.6 * 255 = 153.
    EXPECT_EQ(fw::ReadProfileString(SettingsFile(), "PalletIDManager", "Color_1_Green", ""), CString("153"));

    fw::WriteProfileString(SettingsFile(), "PalletIDManager", "Width", "2.5");
    fw::WriteProfileString(SettingsFile(), "PalletIDManager", "Color_1_Red", "255");
    // The settings are read during construction, so the edits above must come first.
    CGLPalletIDManager read;
    EXPECT_EQ(read.GetWidth(), 2.5f);
    EXPECT_EQ(read.GetColor1Red(), 1.0f);
    EXPECT_EQ(read.GetBarcode(), CString("barcode001"));

    // With Ctrl down, the constructor ignores the stored 2.5 and 255 and keeps its built-in 1.0
    // and 0.2.
    ui.SetKeyHeld(UiKey::Control, true);
    CGLPalletIDManager skipped;
    EXPECT_EQ(skipped.GetWidth(), 1.0f);
    EXPECT_FLOAT_EQ(skipped.GetColor1Red(), 0.2f);

    skipped.SetLength(3.0f);
    // Passing 1 writes the current values to the file, even though Ctrl is still held.
    skipped.SyncDefaultParameters(1);
    EXPECT_EQ(fw::ReadProfileString(SettingsFile(), "PalletIDManager", "Length", ""), CString("3.000000"));
}

TEST_F(IdManagerTest, CreatingACopyIsRefused) {
    // The refusal is a null result plus one message box, which the headless host records.
    EXPECT_EQ(manager.CreateInstance(), nullptr);
    ASSERT_EQ(ui.MessageBoxes().size(), 1u);
    EXPECT_EQ(ui.MessageBoxes()[0].text, CString("CGLPalletIDManager::Create() not implemented!"));
}

} // namespace

TEST_F(IdManagerTest, ThePropertySheetSetsTheNextStartingPointAndTheHeader) {
    manager.SetPalletId("000041");
    ASSERT_EQ(manager.EditProperties(), 1);
    CGeneralDialog* sheet = manager.GetPropertySheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->m_generalPage.m_strClass, "PalletIDManager");
    EXPECT_EQ(sheet->m_parameterPage.m_strParamLabel[9], "托盘ID");
    EXPECT_EQ(sheet->m_parameterPage.m_strParam[9], "000041");
    EXPECT_EQ(sheet->m_parameterPage.m_strParam[11], "ID");
    EXPECT_EQ(sheet->m_parameterPage.m_strSelectTitle[1], "头文字");
    EXPECT_TRUE(ui.MessageBoxes().empty());  // every label was found
    // A second call succeeds but keeps the sheet that is already open.
    EXPECT_EQ(manager.EditProperties(), 1);
    EXPECT_EQ(manager.GetPropertySheet(), sheet);

    // Apply writes row 9 back as the stored ID, so 000041 is followed by 000042. The sheet stays
    // open, hence the explicit DestroyProperties at the end.
    EXPECT_EQ(sheet->OnApplyButton(), 1);
    EXPECT_EQ(Next(), "000042");  // the run continues from the stored ID
    manager.DestroyProperties();
}
