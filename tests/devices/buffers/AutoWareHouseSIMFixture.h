/*
 * Gives the warehouse tests a wired model on a scratch folder, and keeps what the host asks of its
 * crane where a test can read it. Work messages stop in the crane's list and are not carried out,
 * while other messages and the rack calls also reach the base crane. Files a test writes land
 * beside the document's path. Elements are added through one helper that names them and ties them
 * to the document first.
 */
#pragma once
// A document with an automated-warehouse host and a crane named CRANE101 linked to it on
// "ControlConnect5"; the crane keeps the works the host sends it and the loads it is asked to rack.
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "common/DocTestSupport.h"
#include "common/ScratchDir.h"
#include "core/Message.h"
#include "core/doc/KorvexDoc.h"
#include "devices/buffers/GLAutoWareHouseSIM.h"
#include "devices/cranes/GLCrane.h"
#include "fw/Archive.h"
#include "fw/ui/HeadlessUiHost.h"

class WorkRecordingCrane : public CGLCrane {
public:
    std::vector<std::unique_ptr<CMessage>> works;
    std::vector<CGLElement*> racked1, racked2;
    std::vector<int> racked2Banks;
    // The command is read before the pointer is moved. A null message fails the first test and is
    // handed to the base class like the messages with other commands.
    void ReceiveMessage(std::unique_ptr<CMessage> message) override {
        if (message && message->GetCommand() == "AddToWorkList") works.push_back(std::move(message));
        else CGLCrane::ReceiveMessage(std::move(message));
    }
    int AddPalletToRack1(CGLElement* pallet) override {
        racked1.push_back(pallet);
        return CGLCrane::AddPalletToRack1(pallet);
    }
    int AddPalletToRack2(CGLElement* pallet) override {
        racked2.push_back(pallet);
        // Taken before the base call, so it is the bank the pallet arrived with, whatever racking
        // does to it.
        racked2Banks.push_back(pallet->GetBank());
        return CGLCrane::AddPalletToRack2(pallet);
    }
};

class AutoWareHouseTest : public ::testing::Test {
protected:
    AutoWareHouseTest() {
        ui.SetKeyHeld(UiKey::Control, true);
        doc.SetHost(&host);
        doc.SetPathName(CString(scratch.file("model.emu").c_str()));
        sim = Add(new CGLAutoWareHouseSIM, "AUTO_WARE_HOUSE_00001");
        crane = AddCrane("CRANE101");
    }
    // Runs before this class's members are destroyed, so the recording host and the user interface
    // still exist while the document closes. Members of a derived fixture are already gone by
    // then.
    ~AutoWareHouseTest() override { doc.OnCloseDocument(); }

    template <class T>
    T* Add(T* element, const char* name) {
        element->SetDeviceNameEx(name, FALSE);
        element->SetDocument(&doc);
        doc.AddElement(element, TRUE);
        return element;
    }
    WorkRecordingCrane* AddCrane(const char* name) {
        auto* c = Add(new WorkRecordingCrane, name);
        c->SetBayCount(16);
        c->SetLevelCount(10);
        c->UpdateRackLayout();
        sim->AddControlLink1("ControlConnect5", c);
        c->AddControlLink2("ControlConnect5", sim);
        return c;
    }
    // Binary mode keeps a newline one byte on every platform, so what the host reads is exactly
    // the text given.
    void WriteFile(const char* name, const std::string& text) {
        std::ofstream out(scratch.file(name), std::ios::binary);
        out << text;
    }
    int CountLogged(const std::string& text) const {
        int n = 0;
        // Adds one for each message that contains the text, however often it occurs in it.
        for (const std::string& m : host.messages) n += m.find(text) != std::string::npos;
        return n;
    }
    // The host's record written and read into a new host of the same document.
    std::unique_ptr<CGLAutoWareHouseSIM> Reread(CGLAutoWareHouseSIM& from) {
        CArchive out;
        out.m_pDocument = &doc;
        from.Serialize(out);
        CArchive in(out.TakeBuffer());
        in.m_pDocument = &doc;
        auto back = std::make_unique<CGLAutoWareHouseSIM>();
        back->Serialize(in);
        return back;
    }

    // Destroyed in reverse order: the document goes first, and the folder its path points into
    // goes last.
    ScratchDir scratch;
    CHeadlessUiHost ui;
    ScopedUiHost scopedUi{ui};
    RecordingHost host;
    CKorvexDoc doc;
    CGLAutoWareHouseSIM* sim = nullptr;
    WorkRecordingCrane* crane = nullptr;
};
