#pragma once
// A document with a headless host and a captured event log for the customer's goods and
// controllers, with the product master emptied before and after each test.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "common/FileBytes.h"
#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/EventLog.h"
#include "core/log/LogOutputSettings.h"
#include "custom/pradol/PradolProductMaster.h"
#include "fw/CodePage.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"

class PradolDocFixture : public ::testing::Test {
protected:
    PradolDocFixture() {
        thePradolProductMaster.ResetToStart();
        m_host.SetKeyHeld(UiKey::Control, true);
        m_doc.SetLogSettings(&m_logSettings);
        // A model saved in the scratch folder (apart from the folder the program works in): the
        // data files the tests name without a folder lie beside it.
        m_doc.SetPathName(m_scratch.file("pradol.emu").c_str());
        m_doc.GetLogFiles().Open(m_scratch.path().c_str(), "pradol", FALSE);
        if (CEventLog* log = m_doc.GetLogFiles().GetEventLog())
            log->SetLineListener([this](const CString& line) { m_lines.push_back(line.str()); });
    }
    ~PradolDocFixture() override { thePradolProductMaster.ResetToStart(); }

    template <class T>
    T* Add(T* element, const char* name) {
        element->SetDeviceNameEx(name, FALSE);
        element->SetElementNumberOnly(++m_number);
        m_doc.AddElement(element, TRUE);
        m_doc.SetRunningNumber(m_number);
        return element;
    }
    // A text file of the scratch folder written in Shift-JIS (the UTF-8 text converted).
    std::string WriteShiftJis(const std::string& name, const std::string& utf8) {
        const std::string path = m_scratch.file(name);
        std::ofstream(path, std::ios::binary) << fw::ToCodePage(utf8, fw::CodePage::Cp932);
        return path;
    }
    // Whether an event line of that level and type holds the text.
    bool LoggedAs(const std::string& text, int level, int type) const {
        const std::string head = CEventLog::GetLevelPrefix(level).str();
        const std::string kind = "," + CEventLog::GetKindPrefix(type).str();
        for (const std::string& line : m_lines)
            if (line.rfind(head, 0) == 0 && line.find(kind) != std::string::npos && line.find(text) != std::string::npos)
                return true;
        return false;
    }
    int CountLogged(const std::string& text) const {
        int n = 0;
        for (const std::string& line : m_lines)
            if (line.find(text) != std::string::npos) ++n;
        return n;
    }

    // Saves the document to the scratch folder, opens the file in a second document for `check`,
    // saves that one too and expects the same bytes. Reading a link map enters a bucket's names in
    // the stored order, so it lists them newest first (the old framework's order): each reopening
    // swaps the names of one bucket, and the file saved after a second reopening is the first again.
    void ExpectReopensAlike(const std::string& name, const std::function<void(CKorvexDoc&)>& check) {
        const std::string path = m_scratch.file(name + ".emu");
        ASSERT_TRUE(m_doc.OnSaveDocument(path.c_str()));
        std::string previous = path;
        for (int round = 1; round <= 2; ++round) {
            CKorvexDoc reopened;
            reopened.SetLogSettings(&m_logSettings);
            ASSERT_TRUE(reopened.OnOpenDocument(previous.c_str()));
            check(reopened);
            const std::string again = m_scratch.file(name + "_again" + std::to_string(round) + ".emu");
            ASSERT_TRUE(reopened.OnSaveDocument(again.c_str()));
            EXPECT_EQ(ReadBytes(path).size(), ReadBytes(again).size());
            previous = again;
            reopened.OnCloseDocument();
        }
        EXPECT_EQ(ReadBytes(path), ReadBytes(previous));
    }

    ScratchDir m_scratch;
    CHeadlessUiHost m_host;
    ScopedUiHost m_scopedHost{m_host};
    CLogOutputSettings m_logSettings;
    CKorvexDoc m_doc;
    std::vector<std::string> m_lines;
    int m_number = 0;
};
