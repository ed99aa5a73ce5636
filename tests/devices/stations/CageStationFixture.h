/*
 * Gives the cage station tests a live document whose event log lines are collected in memory, plus
 * helpers that put elements into it. The constructor prepares the key state, log settings and log
 * listener before a test body runs. The helpers number elements from one counter, m_number, and
 * hand it to the document as its running number, so that numbers the document gives out next
 * follow on from it. AddStation also runs the station's creation hook and takes the counter back
 * from the document afterwards. Logged then searches whatever lines have been collected so far.
 */
#pragma once
// A document with a headless host and a captured event log, and the helpers the cage station tests
// share: stations placed as the document places them, pallets, boxes and queued messages.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/ScratchDir.h"
#include "core/Message.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/EventLog.h"
#include "core/log/LogOutputSettings.h"
#include "devices/loads/boxes/GLBox.h"
#include "devices/loads/pallets/GLPallet.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"

class CageStationFixture : public ::testing::Test {
protected:
    // Holding Control makes new elements start from the built-in defaults instead of the settings
    // file's, so the expected sizes and colours don't depend on the machine. The listener is
    // attached after Open, when the event log can be asked for; without a log, Logged finds
    // nothing.
    CageStationFixture() {
        m_host.SetKeyHeld(UiKey::Control, true);
        m_doc.SetLogSettings(&m_logSettings);
        m_doc.GetLogFiles().Open("", "cagestation", FALSE);
        if (CEventLog* log = m_doc.GetLogFiles().GetEventLog())
            log->SetLineListener([this](const CString& line) { m_lines.push_back(line.str()); });
    }

    // Named, numbered, added and given its parts as the document does when it places one.
    template <class T>
    T* AddStation(const char* name, float x = 0.0f, float z = 0.0f) {
        auto* station = new T;
        station->SetDeviceNameEx(name, FALSE);
        station->SetElementNumberOnly(++m_number);
        station->SetPosition(x, 0.0f, z);
        m_doc.AddElement(station, TRUE);
        m_doc.SetRunningNumber(m_number);
        // The hook makes the station's parts, so name, number, document and running number must be
        // set by now. Reading the running number back keeps later elements clear of the parts: if
        // station 1 used three more numbers, the next element added would get 5.
        station->AfterCreate();
        m_number = m_doc.GetRunningNumber();
        return station;
    }
    template <class T>
    T* Add(T* element, const char* name) {
        element->SetDeviceNameEx(name, FALSE);
        element->SetElementNumberOnly(++m_number);
        m_doc.AddElement(element, TRUE);
        m_doc.SetRunningNumber(m_number);
        return element;
    }
    CGLPallet* AddPallet(const char* name, const char* destination = "") {
        auto* pallet = Add(new CGLPallet, name);
        pallet->SetDimensions(0.4f, 0.3f, 0.2f);
        pallet->SetDestination(destination);
        return pallet;
    }
    CGLBox* AddBox(const char* name) {
        auto* box = new CGLBox(0.0f, 0.0f, 0.0f, name, "B-1", 0, 0.3f, 0.2f, 0.3f, 0.2f, 0.4f, 0.6f, nullptr);
        return Add(box, name);
    }
    static std::unique_ptr<CMessage> Message(const char* command, std::vector<std::pair<const char*, int>> values) {
        auto message = std::make_unique<CMessage>();
        message->SetCommand(command);
        for (auto& [name, value] : values) message->SetInt(name, value);
        return message;
    }
    // A plain substring search over the lines collected since the fixture was built; nothing
    // clears them between steps.
    bool Logged(const std::string& text) const {
        for (const std::string& line : m_lines)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    // The order of these members matters: the scratch folder, the host and its scope are in place
    // before the document is built and outlast it, as do the log settings whose address it was
    // given.
    ScratchDir m_scratch;
    CHeadlessUiHost m_host;
    ScopedUiHost m_scopedHost{m_host};
    CLogOutputSettings m_logSettings;
    CKorvexDoc m_doc;
    std::vector<std::string> m_lines;
    // The last number handed out; it is raised before use, so the first element gets 1.
    int m_number = 0;
};
