// The pallet job manager presets: their start values, the preset version in the record, the
// supply manager's parameter lists and its stored defaults, and the supply manager's device row.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "JobManagerTestBase.h"
#include "common/SettingsFile.h"
#include "core/GLElementParamProperty.h"
#include "core/ParameterList.h"
#include "core/doc/AddDeviceTable.h"
#include "fw/Archive.h"
#include "logic/jobs/GLRemovePalletizePalletJM.h"
#include "logic/jobs/GLSupplyPalletJM.h"
#include "logic/jobs/GLWarehousingWithPalletJM.h"

namespace {

// Helpers for checking the presets from outside: Write() turns a manager into its record for byte
// comparison, Names() turns a parameter list into text, and ReadText() shows what reached the
// settings file. The base fixture starts with Ctrl held, so a manager built in a test keeps its
// start values unless the test releases the key.
class PalletPresetTest : public JobManagerTestBase {
protected:
    static std::vector<uint8_t> Write(CGLElement& e) {
        CArchive out;
        e.Serialize(out);
        return out.TakeBuffer();
    }
    // Keeps the list's order and its duplicates, both of which the parameter test relies on. The
    // cast is unchecked, so the list may hold nothing but parameter properties.
    static std::vector<std::string> Names(CPtrList& list) {
        std::vector<std::string> out;
        for (POSITION pos = list.GetHeadPosition(); pos;)
            out.push_back(static_cast<CGLElementParamProperty*>(list.GetNext(pos))->GetName().str());
        return out;
    }
    // Binary mode keeps the line ends as they are in the file.
    static std::string ReadText(const char* path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
};

TEST_F(PalletPresetTest, EachPresetStartsWithItsCodesFormSizeAndColour) {
    // The remove-palletize and warehousing presets leave the colour alone, so their expected
    // colours are read from a plain manager instead of being written out. The supply preset has
    // its own, 0.4, 0.4, 0.1.
    CGLJobManager plain;
    const struct {
        std::unique_ptr<CGLJobManager> jm;
        const char *employee, *process, *warehousing;
        float red, green, blue;
    } cases[] = {
        {std::make_unique<CGLSupplyPalletJM>(), "00000100", "14", "0", 0.4f, 0.4f, 0.1f},
        {std::make_unique<CGLRemovePalletizePalletJM>(), "00000200", "12", "0", plain.GetColor1Red(),
         plain.GetColor1Green(), plain.GetColor1Blue()},
        {std::make_unique<CGLWarehousingWithPalletJM>(), "00000300", "13", "1", plain.GetColor1Red(),
         plain.GetColor1Green(), plain.GetColor1Blue()},
    };
    for (const auto& k : cases) {
        CGLJobManager& jm = *k.jm;
        // Names the failing preset, since the three cases share the same checks.
        SCOPED_TRACE(jm.GetRuntimeClass()->m_lpszClassName);
        EXPECT_EQ(jm.GetEmployeeCode(), k.employee);
        EXPECT_EQ(jm.GetLocationName(), "06");
        EXPECT_EQ(jm.GetJobType(), "1");
        EXPECT_EQ(jm.GetJobProcess(), k.process);
        EXPECT_EQ(jm.GetJobCode(), k.warehousing);
        EXPECT_EQ(jm.GetManForm(), 1);
        EXPECT_FLOAT_EQ(jm.GetLength(), 0.8f);
        EXPECT_FLOAT_EQ(jm.GetWidth(), 1.0f);
        EXPECT_FLOAT_EQ(jm.GetHeight(), 1.0f);
        EXPECT_FLOAT_EQ(jm.GetColor1Red(), k.red);
        EXPECT_FLOAT_EQ(jm.GetColor1Green(), k.green);
        EXPECT_FLOAT_EQ(jm.GetColor1Blue(), k.blue);
        EXPECT_FLOAT_EQ(jm.GetToolLength(), 0.8f);
        EXPECT_FLOAT_EQ(jm.GetToolHeight(), 1.2f);
        // The run-time class must name the job manager as its direct base, so that kind checks
        // against CGLJobManager also accept the presets.
        EXPECT_STREQ(jm.GetRuntimeClass()->m_pBaseClass->m_lpszClassName, "CGLJobManager");
    }
}

TEST_F(PalletPresetTest, AStoredPresetVersionOtherThanOneLoadsAsOne) {
    std::vector<std::unique_ptr<CGLJobManager>> managers;
    managers.push_back(std::make_unique<CGLSupplyPalletJM>());
    managers.push_back(std::make_unique<CGLRemovePalletizePalletJM>());
    managers.push_back(std::make_unique<CGLWarehousingWithPalletJM>());
    for (auto& jm : managers) {
        SCOPED_TRACE(jm->GetRuntimeClass()->m_lpszClassName);
        // Differs from the start value "06", so finding "33" after the load proves that the record
        // was read and not just the constructor run.
        jm->SetJobArea("33");
        std::vector<uint8_t> bytes = Write(*jm);
        // The preset version is the last word of the record, low byte first, so its value sits
        // four bytes before the end. The check stops the test if something is ever added behind
        // it, because the next step would then change the wrong byte.
        ASSERT_EQ(bytes[bytes.size() - 4], 1);
        std::vector<uint8_t> nine = bytes;
        nine[nine.size() - 4] = 9;
        // Made through the run-time class, so the loop builds the same preset as the one saved
        // without naming it.
        std::unique_ptr<CObject> copy(jm->GetRuntimeClass()->CreateObject());
        auto* read = static_cast<CGLJobManager*>(copy.get());
        CArchive in(nine);
        read->Serialize(in);
        EXPECT_EQ(read->GetLocationName(), "33");
        // The 9 is not kept: written again, the copy gives the original bytes, with version 1 at
        // the end.
        EXPECT_EQ(Write(*read), bytes);
    }
    CGLSupplyPalletJM supply;
    EXPECT_EQ(supply.GetPresetVersion(), 1);
}

TEST_F(PalletPresetTest, TheSupplyManagersParameterListsEndWithItsOwnEntries) {
    CGLSupplyPalletJM jm;
    CPtrList list;
    jm.BuildParameterList(&list);
    const std::vector<std::string> names = Names(list);
    // JobArea, JobType and JobProcess appear twice on purpose of the comparison, which covers
    // order and repeats. Anything new in the supply manager's list has to be entered here at its
    // place.
    const std::vector<std::string> own = {"CGLSupplyPalletJMVersion", "EmployeeCode", "JobFileName1", "JobFileName2",
                                          "JobFileName3", "JobArea", "JobType", "JobProcess", "ManForm", "JobArea",
                                          "JobType", "JobProcess", "BatchID", "WithCartMan", "CartForm",
                                          "ContinuousJobCount", "Floor"};
    // Has to come before the next check, which steps back 17 names from the end and would leave
    // the vector if the list were shorter.
    ASSERT_GE(names.size(), own.size());
    EXPECT_EQ(std::vector<std::string>(names.end() - own.size(), names.end()), own);
    // The rows read and write the manager's own values.
    auto* version = static_cast<CGLElementParamProperty*>(list.GetAt(list.FindIndex(int(names.size() - own.size()))));
    EXPECT_EQ(version->GetValueText(&jm, 0), "1");
    // Six from the end is index 11 of the 17 own entries, the second JobProcess. The name is
    // checked first, so that a shifted list is not mistaken for a wrong value.
    auto* process = static_cast<CGLElementParamProperty*>(list.GetAt(list.FindIndex(int(names.size()) - 6)));
    ASSERT_EQ(process->GetName(), "JobProcess");
    EXPECT_EQ(process->GetValueText(&jm, 0), "14");
    // The list holds raw pointers, so its entries are deleted before the same list is filled again
    // in grouped form.
    DeleteParameterList(&list);

    // For the grouped list just the presence of some names is checked, inherited ones and the
    // manager's own, not their order.
    jm.BuildGroupedParameterList(&list);
    for (const char* name : {"Form", "BarCode", "Speed", "Height", "Length", "Width", "Visible", "Form2", "EmployeeCode",
                             "WithCartMan", "HansouKigu"})
        EXPECT_NE(FindParameter(&list, name), nullptr) << name;
    DeleteParameterList(&list);
}

TEST_F(PalletPresetTest, TheSupplyManagerReadsGeneralTmUnlessCtrlIsHeld) {
    { std::ofstream(SettingsFile(), std::ios::binary) << "[General TM]\r\nLength=3.000000\r\nForm_1=3\r\n"; }
    {
        // The file already says Length=3, but with Ctrl held the constructor leaves it unread and
        // the start values remain.
        CGLSupplyPalletJM held;
        EXPECT_FLOAT_EQ(held.GetLength(), 0.8f);
        EXPECT_EQ(held.GetManForm(), 1);
    }
    // The key is looked at during construction, so it has to be released before the next manager
    // is built.
    ui.SetKeyHeld(UiKey::Control, false);
    CGLSupplyPalletJM read;
    EXPECT_FLOAT_EQ(read.GetLength(), 3.0f);
    // The form is stored one higher than it is held: Form_1=3 in the file gives 2 here.
    EXPECT_EQ(read.GetManForm(), 2);
    // Keys the section lacked were written with the start values.
    const std::string ini = ReadText(SettingsFile());
    // The section held two keys. Reading filled in the rest and also created the worker section,
    // so building a manager can change the settings file.
    EXPECT_NE(ini.find("HansouKiguWidth="), std::string::npos) << ini;
    EXPECT_NE(ini.find("[General TM Worker]"), std::string::npos);
    // Saving writes the writer's keys, colours included.
    read.SetColor1(0.5f, 0.25f, 0.0f);
    // The argument 1 saves. The colour is set beforehand so that there is a changed value to
    // write.
    read.LoadSaveDefaults(1);
    const std::string saved = ReadText(SettingsFile());
    const size_t section = saved.find("[General TM]");
    ASSERT_NE(section, std::string::npos);
    // "Length=3" matches the start of the stored number, whatever decimals follow. The search
    // begins at the section's header, so keys of earlier sections do not count.
    for (const char* key : {"Length=3", "Color_1_Red=", "Color_3_Blue=", "Form_2=", "WithCartMan=FALSE"})
        EXPECT_NE(saved.find(key, section), std::string::npos) << key;
    // The remove-palletize and warehousing presets keep no defaults of their own.
    CGLRemovePalletizePalletJM remove;
    // Ctrl is released and the file says 3, yet the length stays 0.8.
    EXPECT_FLOAT_EQ(remove.GetLength(), 0.8f);
}

TEST_F(PalletPresetTest, TheSupplyRowPlacesTheSupplyManager) {
    // The row is looked up by its command number, and its prefix, its enabled state for this
    // document and its class must all agree with the supply manager.
    const AddDeviceRow* row = FindAddDeviceRow(33147);
    ASSERT_NE(row, nullptr);
    EXPECT_STREQ(row->prefix, "GENERAL_TM_");
    EXPECT_TRUE(IsAddDeviceRowEnabled(*row, &doc));
    EXPECT_EQ(GetAddDeviceClass(*row), RUNTIME_CLASS(CGLSupplyPalletJM));
}

} // namespace
