#include <gtest/gtest.h>

#include "common/SampleSettingsDialog.h"
#include "common/ScratchDir.h"
#include "fw/Archive.h"
#include "fw/ProfileFile.h"
#include "fw/ui/HeadlessUiHost.h"

namespace {

using D = SampleSettingsDialog;

class PersistentDialogTest : public ::testing::Test {
protected:
    PersistentDialogTest() { SetDialogDefaultsPath(scratch.file("DialogDefaults.ini").c_str()); }
    ~PersistentDialogTest() override { SetDialogDefaultsPath(""); }
    std::string IniText() const {
        std::vector<uint8_t> bytes;
        fw::ReadFileBytes(scratch.file("DialogDefaults.ini"), bytes);
        return std::string(bytes.begin(), bytes.end());
    }
    ScratchDir scratch;
    CHeadlessUiHost host;
    ScopedUiHost scope{host};
};

TEST_F(PersistentDialogTest, ValuesEnteredComeBackWhenReopened) {
    D first;
    host.ScriptModal([](CDialog& d) {
        // Defaults shown on the first opening.
        EXPECT_EQ(d.GetDlgItemText(D::IDC_SPEED), "1.5");
        EXPECT_EQ(d.GetDlgItemText(D::IDC_UNIT), "m");
        d.UserSetText(D::IDC_SPEED, "250");
        d.UserSetText(D::IDC_NAME, "货架");
        d.UserClick(D::IDC_SHOW);
        d.UserSelect(D::IDC_UNIT, 1);
        d.UserSetText(D::IDC_FORMAT, "PNG");
        d.UserClick(IDOK);
    });
    ASSERT_EQ(first.DoModal(), IDOK);
    std::string ini = IniText();
    EXPECT_NE(ini.find("[IDD900]\r\n"), std::string::npos);
    EXPECT_NE(ini.find("IDC1003=1\r\n"), std::string::npos);  // check box checked
    EXPECT_NE(ini.find("IDC1004=1\r\n"), std::string::npos);  // drop-down list: its index
    EXPECT_NE(ini.find("IDC1005=PNG\r\n"), std::string::npos);  // editable combo: its text
    // A static keeps no value: its registered default is written unchanged.
    EXPECT_NE(ini.find("IDC1006=ignored\r\n"), std::string::npos);

    D second;
    host.ScriptModal([](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(D::IDC_SPEED), "250");
        EXPECT_EQ(d.GetDlgItemText(D::IDC_NAME), "货架");
        EXPECT_EQ(d.IsDlgButtonChecked(D::IDC_SHOW), 1);
        EXPECT_EQ(d.GetCurSel(D::IDC_UNIT), 1);
        EXPECT_EQ(d.GetDlgItemText(D::IDC_FORMAT), "PNG");
        d.UserClick(IDOK);
    });
    ASSERT_EQ(second.DoModal(), IDOK);
    EXPECT_FLOAT_EQ(second.m_fSpeed, 250.0f);
    EXPECT_EQ(second.m_strName, "货架");
    EXPECT_EQ(second.m_nUnit, 1);
}

TEST_F(PersistentDialogTest, TemplateZeroNeitherReadsNorWrites) {
    fw::WriteProfileString(scratch.file("DialogDefaults.ini").c_str(), "IDD0", "IDC1001", "77");
    std::string before = IniText();
    D dlg(0);
    host.ScriptModal([](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(D::IDC_SPEED), "0");  // the member, not the file
        d.UserSetText(D::IDC_SPEED, "5");
        d.UserClick(IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_FALSE(dlg.RestoreControlValues());
    EXPECT_FALSE(dlg.SaveControlValues());
    EXPECT_EQ(IniText(), before);
}

TEST_F(PersistentDialogTest, PathIsEnsuredAndFileCreatedEmpty) {
    D dlg;
    EXPECT_EQ(GetDialogDefaultsPath(), scratch.file("DialogDefaults.ini").c_str());
    EXPECT_TRUE(std::filesystem::exists(scratch.file("DialogDefaults.ini")));
    EXPECT_EQ(IniText(), "");

    SetDialogDefaultsPath("");
    CString chosen = EnsureDialogDefaultsPath();
    EXPECT_TRUE(chosen.Right(18) == "DialogDefaults.ini") << chosen.c_str();
    std::error_code ec;
    std::filesystem::remove(chosen.str(), ec);  // not leave it beside the test program
}

TEST_F(PersistentDialogTest, RegistrationIsReplacedAndRecordsTrackChanges) {
    D dlg;
    host.ScriptModal([&](CDialog& d) {
        dlg.AddControl(D::IDC_NAME, "again");  // replaces the first record
        EXPECT_EQ(dlg.Records().size(), 6u);
        d.UserSetText(D::IDC_NAME, "x");
        d.UserClick(IDOK);
    });
    dlg.DoModal();
    for (const auto* r : dlg.Records()) {
        if (r->id == D::IDC_NAME) {
            EXPECT_EQ(r->changed, 1);
            EXPECT_EQ(r->stored, "x");
            EXPECT_EQ(r->className, "Edit");
        }
        if (r->id == D::IDC_LABEL) {
            EXPECT_EQ(r->changed, 0);
            EXPECT_EQ(r->className, "Static");
        }
    }
    // Visiting order of the 17-bucket map: ids 1001..1006 share bucket (id >> 4) % 17, newest first.
    EXPECT_EQ(dlg.Records().front()->id, UINT(D::IDC_NAME));
}

TEST_F(PersistentDialogTest, FreeFunctionsStoreAnyDialog) {
    CDialog dlg(77);
    dlg.AddControl(10, ControlKind::Edit);
    dlg.AddControl(11, ControlKind::Tab);
    dlg.AddControl(12, ControlKind::List);
    dlg.AddItem(11, "a");
    dlg.AddItem(11, "b");
    const PersistentControlDefault controls[] = {{10, "d"}, {11, "1"}, {12, "x"}};
    EXPECT_FALSE(RestoreDialogValues(dlg, 77, 3, controls));  // the list box keeps no value
    EXPECT_EQ(dlg.GetDlgItemText(10), "d");
    EXPECT_EQ(dlg.GetCurSel(11), 1);
    dlg.SetDlgItemText(10, "typed");
    dlg.SetCurSel(11, 0);
    EXPECT_FALSE(SaveDialogValues(dlg, 77, 2 + 1, controls));
    EXPECT_TRUE(SaveDialogValues(dlg, 77, 2, controls));
    EXPECT_EQ(fw::ReadProfileString(scratch.file("DialogDefaults.ini").c_str(), "idd77", "IDC10", ""), "typed");
    EXPECT_EQ(fw::ReadProfileString(scratch.file("DialogDefaults.ini").c_str(), "IDD77", "IDC11", ""), "0");
    EXPECT_EQ(fw::ReadProfileString(scratch.file("DialogDefaults.ini").c_str(), "IDD77", "IDC12", ""), "x");
    EXPECT_FALSE(RestoreDialogValues(dlg, 0, 2, controls));
}

TEST_F(PersistentDialogTest, StoredTextsComeBackCutToTheirFirst1023Bytes) {
    const std::string path = scratch.file("DialogDefaults.ini");
    const std::string longName(1500, 'n');
    ASSERT_TRUE(fw::WriteProfileString(path.c_str(), "IDD900", "IDC1002", longName.c_str()));
    D dlg;
    host.ScriptModal([](CDialog& d) { d.UserClick(IDCANCEL); });
    dlg.DoModal();
    EXPECT_EQ(std::string(dlg.GetDlgItemText(D::IDC_NAME).c_str()), longName.substr(0, 1023));

    CDialog plain(77);
    plain.AddControl(10, ControlKind::Edit);
    ASSERT_TRUE(fw::WriteProfileString(path.c_str(), "IDD77", "IDC10", longName.c_str()));
    const PersistentControlDefault controls[] = {{10, "d"}};
    EXPECT_TRUE(RestoreDialogValues(plain, 77, 1, controls));
    EXPECT_EQ(plain.GetDlgItemText(10).GetLength(), 1023);
}

TEST_F(PersistentDialogTest, StoreKeepsOtherLinesAndReadsOldFiles) {
    std::string path = scratch.file("DialogDefaults.ini");
    std::string old = "; comment\n[IDD5]\nIDC1 = one \n\n[Other]\nKey=v\n";
    fw::WriteFileBytes(path, std::vector<uint8_t>(old.begin(), old.end()));
    EXPECT_EQ(fw::ReadProfileString(path.c_str(), "IDD5", "idc1", "def"), "one");
    EXPECT_EQ(fw::ReadProfileString(path.c_str(), "IDD5", "IDC2", "def"), "def");
    EXPECT_TRUE(fw::WriteProfileString(path.c_str(), "IDD5", "IDC2", "two"));
    EXPECT_TRUE(fw::WriteProfileString(path.c_str(), "IDD5", "IDC1", "uno"));
    // The file keeps its own line ends.
    EXPECT_EQ(IniText(), "; comment\n[IDD5]\nIDC1=uno\nIDC2=two\n\n[Other]\nKey=v\n");
}

}  // namespace
