// The zone manager: reading a zone file (references to earlier zones, comments and their markers,
// the errors that stop the reading, long lines), the document's look-up over several managers, its
// record, its sheet with the zone lines on the job command page, its pop-up and the reload command.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/DocTestSupport.h"
#include "common/ScratchDir.h"
#include "core/ElementContextMenus.h"
#include "core/log/EventLog.h"
#include "core/log/LogOutputSettings.h"
#include "fw/Archive.h"
#include "fw/CodePage.h"
#include "fw/StringListObject.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/HeadlessUiHost.h"
#include "logic/jobs/GLZoneManager.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/JobManagerEXTPage1.h"

namespace {

using Texts = std::vector<std::string>;

// Keeps the order of the list, so a whole list can be compared in one expectation and is printed
// in full when it differs.
Texts TextsOf(const CStringList& list) {
    Texts out;
    for (const CString& s : list) out.push_back(s.str());
    return out;
}

// Writes the lines in the system code page with CR LF ends, as zone files made on Windows are.

const Texts kHallFile = {"// hall 2", "Z:NORTH,11,12", "Z:SOUTH,12,13 // overlap", "Z:HALL,Z:NORTH,Z:SOUTH,14",
                         "PLAIN,21"};

// Gives each test a saved model with one manager, a user interface that records message boxes, and
// an event log in the scratch folder. The order of the members matters: they are destroyed from
// last to first, so the document goes before the host and the log settings it was given pointers
// to, and the scoped host before the host it refers to.
class ZoneManagerTest : public ::testing::Test {
protected:
    ScratchDir scratch;
    CHeadlessUiHost ui;
    ScopedUiHost scopedUi{ui};
    RecordingHost host;
    CLogOutputSettings logSettings;
    CKorvexDoc doc;
    CGLZoneManager* zones = nullptr;
    // The last element number given out. AddManager raises it first, so the fixture's own manager
    // gets 1 and later ones stay distinct.
    int number = 0;

    void SetUp() override {
        doc.SetHost(&host);
        doc.SetLogSettings(&logSettings);
        // A model saved in the scratch folder: the zone files it names are found there.
        doc.SetPathName(CString(scratch.file("hall.emu").c_str()));
        // Opened in the scratch folder, because Errors() searches that folder for the log file.
        doc.GetLogFiles().Open(scratch.path().c_str(), "model", TRUE);
        zones = AddManager("ZM");
    }
    // Runs before any member is destroyed, so the log is closed while the scratch folder, log
    // settings and host still exist.
    void TearDown() override {
        doc.GetLogFiles().Close();
        doc.OnCloseDocument();
    }
    // A zone file beside the model.
    void WriteFile(const char* name, const Texts& lines) {
        // Binary mode writes CR LF exactly as given; in text mode Windows would expand the LF
        // again and leave CR CR LF. The stream closes at the end of the function, so the content
        // is complete before a test loads the file.
        std::ofstream f(scratch.file(name), std::ios::binary);
        for (const std::string& line : lines) f << fw::ToSystem(line) << "\r\n";
    }
    // Managers join the document in the order of the calls, and the look-up over several managers
    // depends on that order. The returned pointer stays usable only as long as the document keeps
    // the element.
    CGLZoneManager* AddManager(const char* name) {
        auto* m = new CGLZoneManager;
        m->SetDeviceNameEx(name, FALSE);
        m->SetElementNumberOnly(++number);
        m->SetDocument(&doc);
        doc.AddElement(m, TRUE);
        return m;
    }
    // The expected value is the result of the look-up itself, 1 for a known zone and 0 otherwise.
    // It is checked here, so callers need to compare only the members. A fresh list is used each
    // time because the look-up appends.
    Texts Members(CGLZoneManager* m, const char* name, int expected) {
        CStringList out;
        EXPECT_EQ(m->GetZoneMembers(name, &out), expected) << name;
        return TextsOf(out);
    }
    // The error lines of the event log as "level,TYPE,source,text".
    Texts Errors() {
        // Log lines still waiting to be written would be missing from the file read below.
        CEventLog::FlushAll();
        // The event log of the run, named after the time it was opened.
        std::filesystem::path logFile;
        // With no log file the path stays empty, the stream fails to open and the result is an
        // empty list. With several, the one met last is read.
        for (const auto& entry : std::filesystem::directory_iterator(scratch.path()))
            if (entry.path().extension() == ".LOG") logFile = entry.path();
        std::ifstream f(logFile, std::ios::binary);
        Texts out;
        for (std::string line; std::getline(f, line);) {
            // The binary read leaves the CR of a CR LF end on the line, where it would spoil the
            // comparison of the text.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            line = fw::FromSystem(line);
            size_t pos = 0;
            Texts fields;
            // Cuts off six fields and leaves pos at the start of the text, so commas inside the
            // message survive. Six entries are pushed whatever the line holds, which keeps
            // fields[5] valid; an empty line gives six empty fields and is passed over.
            for (int i = 0; i < 6; ++i) {
                const size_t comma = line.find(',', pos);
                fields.push_back(line.substr(pos, comma - pos));
                pos = comma + 1;
            }
            // Fields 1 to 3 are dropped, so expectations need to name only level, type, source and
            // text, as in "E,FILE_OPEN,ZM,nope.dat is not specified.".
            if (fields[0] == "E") out.push_back(fields[0] + "," + fields[4] + "," + fields[5] + "," + line.substr(pos));
        }
        return out;
    }
    // Holds the boxes shown since the fixture was set up, not since the last call; a test that
    // loads several files has to cut off the earlier ones.
    Texts Boxes() const {
        Texts out;
        for (const MessageBoxRecord& box : ui.MessageBoxes()) out.push_back(box.text.str());
        return out;
    }
};

// ---- Reading -----------------------------------------------------------------------------------------

TEST_F(ZoneManagerTest, ZonesBuildOnEarlierZonesAndTheCommentsKeepTheirPlaces) {
    WriteFile("zone.dat", kHallFile);
    zones->LoadZoneFile("zone.dat");
    // Z:NORTH brings 11 and 12, Z:SOUTH brings 12 and 13, and 14 is listed directly. The second 12
    // is dropped and the order of first appearance is kept.
    EXPECT_EQ(Members(zones, "HALL", 1), (Texts{"11", "12", "13", "14"}));
    EXPECT_EQ(Members(zones, "NORTH", 1), (Texts{"11", "12"}));
    // Written without the prefix: no zone others can name.
    EXPECT_TRUE(Members(zones, "PLAIN", 0).empty());
    // The look-up takes the bare name. The prefix belongs to the file's notation, so a name that
    // carries it is not found.
    EXPECT_TRUE(Members(zones, "Z:HALL", 0).empty());
    // Lines are kept as written, with references unexpanded. Only the comment is cut off, so the
    // blank before it stays in "Z:SOUTH,12,13 " although the member itself is "13".
    EXPECT_EQ(TextsOf(zones->GetZoneLines()),
              (Texts{"Z:NORTH,11,12", "Z:SOUTH,12,13 ", "Z:HALL,Z:NORTH,Z:SOUTH,14", "PLAIN,21"}));
    // A comment on a line of its own is kept unchanged, while one behind data gets AFTER and the
    // number of its data line, here 2. Bare numbers are entries too, so two comments make three
    // entries.
    EXPECT_EQ(TextsOf(zones->GetCommentLines()), (Texts{"// hall 2", "AFTER2// overlap", "2"}));
    EXPECT_TRUE(Boxes().empty());
    EXPECT_TRUE(Errors().empty());

    // Members are appended to what the list holds.
    CStringList out;
    out.AddTail("KEPT");
    EXPECT_EQ(zones->GetZoneMembers("NORTH", &out), 1);
    EXPECT_EQ(TextsOf(out), (Texts{"KEPT", "11", "12"}));
}

TEST_F(ZoneManagerTest, TheDocumentAsksTheManagersInModelOrder) {
    CGLZoneManager* second = AddManager("ZM2");
    WriteFile("a.dat", {"Z:EAST,1"});
    WriteFile("b.dat", {"Z:EAST,2", "Z:WEST,3"});
    zones->LoadZoneFile("a.dat");
    second->LoadZoneFile("b.dat");
    CStringList out;
    // Both managers know EAST. The first one answers and the look-up ends there; the 2 of the
    // second manager is not appended.
    EXPECT_TRUE(doc.GetZoneMembers("EAST", out));
    EXPECT_EQ(TextsOf(out), Texts{"1"});
    CStringList west;
    // The first manager has no WEST, so the question passes on to the second.
    EXPECT_TRUE(doc.GetZoneMembers("WEST", west));
    EXPECT_EQ(TextsOf(west), Texts{"3"});
    CStringList none;
    EXPECT_FALSE(doc.GetZoneMembers("NORTH", none));
}

TEST_F(ZoneManagerTest, ReadingStopsAtAnUndefinedReferenceOrAnEmptyNameAndKeepsWhatCameBefore) {
    // The cases in turn: a reference to a zone defined only later stops the reading with a
    // message, and its line is not kept. An empty member ends the members of its line, so B loses
    // 02, but the line is kept and the next one is read. An empty zone name stops the reading
    // silently. In the last case Z:F still means the old zone {1} while the new one is built,
    // giving 2, then 1.
    struct Case {
        Texts lines;
        Texts lineList;          // the data lines kept
        const char* known;       // a zone read before the stop
        Texts knownMembers;
        const char* box;         // the message shown; null none
    } const cases[] = {
        {{"Z:X,1", "Z:A,Z:LATER", "Z:LATER,2"}, {"Z:X,1"}, "X", {"1"}, "Z:LATER的定义不存在。"},
        {{"Z:B,01,,02", "Z:C,03"}, {"Z:B,01,,02", "Z:C,03"}, "B", {"01"}, nullptr},
        {{"Z:D,04", ",01", "Z:E,05"}, {"Z:D,04"}, "D", {"04"}, nullptr},
        // A zone defined again takes the new members; a repeated member counts once.
        {{"Z:F,1", "Z:F,2,2,Z:F"}, {"Z:F,1", "Z:F,2,2,Z:F"}, "F", {"2", "1"}, nullptr},
    };
    for (const Case& c : cases) {
        // The second line differs from case to case and so names the case in a failure; every case
        // therefore needs at least two lines.
        SCOPED_TRACE(c.lines[1]);
        // A new manager for each case, since zones already read stay known to a manager through
        // later loads.
        CGLZoneManager* m = AddManager("Z");
        // The host keeps collecting boxes over all cases; this count marks where those of the
        // current case begin.
        const size_t boxes = ui.MessageBoxes().size();
        WriteFile("case.dat", c.lines);
        m->LoadZoneFile("case.dat");
        EXPECT_EQ(TextsOf(m->GetZoneLines()), c.lineList);
        EXPECT_EQ(Members(m, c.known, 1), c.knownMembers);
        const Texts all = Boxes();
        const Texts shown(all.begin() + long(boxes), all.end());
        // A null box means that no message may appear, not that an empty one is expected.
        EXPECT_EQ(shown, c.box ? Texts{c.box} : Texts{});
    }
    // Here the stop comes on the very first line, so neither the zone with the bad reference nor
    // the one after it becomes known.
    CGLZoneManager* m = AddManager("Z");
    WriteFile("case.dat", {"Z:A,Z:LATER", "Z:LATER,2"});
    m->LoadZoneFile("case.dat");
    EXPECT_TRUE(Members(m, "A", 0).empty());
    EXPECT_TRUE(Members(m, "LATER", 0).empty());
}

TEST_F(ZoneManagerTest, AMissingFileIsLoggedAndChangesNothing) {
    WriteFile("zone.dat", kHallFile);
    zones->LoadZoneFile("zone.dat");
    zones->LoadZoneFile("nope.dat");
    EXPECT_EQ(Errors(), Texts{"E,FILE_OPEN,ZM,nope.dat is not specified."});
    // The four lines, three comment entries and the zones are those of the earlier load: a file
    // that cannot be opened must not clear them.
    EXPECT_EQ(TextsOf(zones->GetZoneLines()).size(), 4u);
    EXPECT_EQ(TextsOf(zones->GetCommentLines()).size(), 3u);
    EXPECT_EQ(Members(zones, "HALL", 1).size(), 4u);
}

TEST_F(ZoneManagerTest, EveryLoadPlacesItsCommentsAfresh) {
    WriteFile("zone.dat", {"Z:A,01", "// c", "Z:B,02"});
    // The second pass would show doubled entries if a load added to the comment list instead of
    // starting it anew. The "1" stands before a comment that follows one zone line.
    for (int load = 0; load < 2; ++load) {
        SCOPED_TRACE(load);
        zones->LoadZoneFile("zone.dat");
        EXPECT_EQ(TextsOf(zones->GetCommentLines()), (Texts{"1", "// c"}));
    }
    // Zones of other files stay beside those read later.
    WriteFile("other.dat", {"  Z:C,Z:A,03"});
    // Z:A is resolved from the file loaded before, so the zones outlive a load while the list of
    // lines is replaced. The blanks at the start of the line are not kept.
    zones->LoadZoneFile("other.dat");
    EXPECT_EQ(Members(zones, "C", 1), (Texts{"01", "03"}));
    EXPECT_EQ(Members(zones, "B", 1), Texts{"02"});
    EXPECT_EQ(TextsOf(zones->GetZoneLines()), Texts{"Z:C,Z:A,03"});
}

TEST_F(ZoneManagerTest, ALongLineIsReadIn255BytePieces) {
    // 254 bytes and the line end fill one piece; a byte more starts a second piece with the rest.
    const std::string fits = "Z:A," + std::string(250, '1');
    // "Z:B," and 251 digits make 255 bytes, exactly one piece, so the remaining "Z:C,3" is read as
    // a line of its own and defines a zone.
    const std::string longer = "Z:B," + std::string(251, '2') + "Z:C,3";
    WriteFile("zone.dat", {fits, longer});
    zones->LoadZoneFile("zone.dat");
    EXPECT_EQ(Members(zones, "A", 1), Texts{std::string(250, '1')});
    EXPECT_EQ(Members(zones, "B", 1), Texts{std::string(251, '2')});
    EXPECT_EQ(Members(zones, "C", 1), Texts{"3"});
    // Two lines in the file give three kept lines, cut where the pieces end.
    EXPECT_EQ(TextsOf(zones->GetZoneLines()), (Texts{fits, "Z:B," + std::string(251, '2'), "Z:C,3"}));
}

// ---- Record ------------------------------------------------------------------------------------------

TEST_F(ZoneManagerTest, TheRecordHoldsTheFileNameTheZonesAndTheLinesButNotTheComments) {
    WriteFile("zone.dat", {"// first", "Z:A,1,2 // two", "Z:B,Z:A,3"});
    zones->LoadZoneFile("zone.dat");
    zones->SetZoneFile("zone.dat");
    CArchive out;
    zones->Serialize(out);
    const std::vector<uint8_t> bytes = out.GetBuffer();

    // The element's record, then the version, the name, the map (count, name, list object) and
    // the lines. The map's order is its own: the test takes it from the manager's.
    CArchive expected;
    zones->CGLElement::Serialize(expected);
    expected << int32_t(3) << CString("zone.dat");
    // The map in its own order: a map filled in the same order iterates the same way.
    CMapStringToOb order{10};
    CStringListObject a, b;
    for (const char* t : {"1", "2"}) a.m_texts.AddTail(t);
    // Z:B is stored with the members of Z:A already put in: 1, 2, 3. Reading a record therefore
    // needs no references resolved.
    for (const char* t : {"1", "2", "3"}) b.m_texts.AddTail(t);
    order.SetAt("Z:A", &a);
    order.SetAt("Z:B", &b);
    expected.WriteCount(2);
    CString key;
    CObject* value = nullptr;
    for (POSITION pos = order.GetStartPosition(); pos;) {
        order.GetNextAssoc(pos, key, value);
        expected << key;
        expected.WriteObject(value);
    }
    expected.WriteCount(2);
    expected << CString("Z:A,1,2 ") << CString("Z:B,Z:A,3");
    EXPECT_EQ(bytes, expected.GetBuffer());

    CArchive in(bytes);
    CGLZoneManager read;
    read.Serialize(in);
    // Reading must use up the record exactly; a byte too few or too many would shift whatever
    // follows it in a model.
    EXPECT_TRUE(in.IsAtEnd());
    EXPECT_EQ(read.GetZoneFile(), "zone.dat");
    CStringList members;
    EXPECT_EQ(read.GetZoneMembers("B", &members), 1);
    EXPECT_EQ(TextsOf(members), (Texts{"1", "2", "3"}));
    EXPECT_EQ(TextsOf(read.GetZoneLines()), (Texts{"Z:A,1,2 ", "Z:B,Z:A,3"}));
    EXPECT_TRUE(read.GetCommentLines().IsEmpty());
    CArchive again;
    // Writing the loaded manager again gives the same bytes even though its comments are gone,
    // since they are no part of the record.
    read.Serialize(again);
    EXPECT_EQ(again.GetBuffer(), bytes);
}

TEST_F(ZoneManagerTest, OlderRecordsStopAfterTheirLastItem) {
    CGLZoneManager source;
    source.SetZoneFile("old.dat");
    CStringList one;
    one.AddTail("7");
    // SetZone takes the key with its prefix, unlike GetZoneMembers, which is asked for plain "OLD"
    // below.
    source.SetZone("Z:OLD", one);
    for (int version : {1, 2}) {
        SCOPED_TRACE(version);
        CArchive ar;
        // Only the element's part is written by the class; the manager's items follow by hand,
        // because the current Serialize writes version 3.
        source.CGLElement::Serialize(ar);
        ar << int32_t(version);
        // Version 1 ends right after its number. Version 2 adds the file name and the zones, and
        // the lines come only with version 3.
        if (version > 1) {
            ar << CString("old.dat");
            ar.WriteCount(1);
            ar << CString("Z:OLD");
            CStringListObject list;
            list.m_texts.AddTail("7");
            ar.WriteObject(&list);
        }
        CArchive in(ar.TakeBuffer());
        CGLZoneManager read;
        read.Serialize(in);
        EXPECT_TRUE(in.IsAtEnd());
        // "old.dat" differs from the constructor's "zone.dat", which tells a name that was read
        // from a default left in place.
        EXPECT_EQ(read.GetZoneFile(), version > 1 ? "old.dat" : "zone.dat");
        CStringList members;
        EXPECT_EQ(read.GetZoneMembers("OLD", &members), version > 1 ? 1 : 0);
        EXPECT_TRUE(read.GetZoneLines().IsEmpty());
    }
}

// ---- Sheet, pop-up and commands -------------------------------------------------------------------------

TEST_F(ZoneManagerTest, TheSheetListsTheZoneLinesOnItsFirstViewAndTheFileButtonLoadsAFile) {
    WriteFile("zone.dat", kHallFile);
    zones->LoadZoneFile("zone.dat");
    ASSERT_EQ(zones->EditProperties(), 1);
    CGeneralDialog* sheet = zones->GetPropertySheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetTitle(), "Zone manager parameters");
    auto* page = FindSheetPage<CJobManagerEXTPage1>(sheet);
    // Stops the test here when the page is missing, before the pointer is used.
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetTitle(), "工作分区数据");
    EXPECT_EQ(page->m_strCurrentLabel, "Zone");
    EXPECT_EQ(page->m_strCurrentFileName, "zone.dat");
    const std::string listing = page->m_strText.str();
    for (const char* line : {"Z:NORTH,11,12", "Z:SOUTH,12,13 ", "Z:HALL,Z:NORTH,Z:SOUTH,14", "PLAIN,21"})
        EXPECT_NE(listing.find(line), std::string::npos) << line;
    // The page shows the data lines alone; the comments of the hall file must not reach it.
    EXPECT_EQ(listing.find("//"), std::string::npos);
    EXPECT_EQ(sheet->m_generalPage.m_strCommandFile[1], "zone.dat");

    // The file button hands its path over whatever the key: the page follows the new lines.
    WriteFile("east.dat", {"Z:EAST,31"});
    zones->GetDataFileName("CommandFile1", "east.dat");
    EXPECT_EQ(Members(zones, "EAST", 1), Texts{"31"});
    EXPECT_NE(page->m_strText.str().find("Z:EAST,31"), std::string::npos);
    // A second opening brings the sheet to the front.
    EXPECT_EQ(zones->EditProperties(), 1);
    EXPECT_EQ(zones->GetPropertySheet(), sheet);
    // Closes the sheet while the manager it belongs to is still in the document.
    sheet->PressCancel();
}

TEST_F(ZoneManagerTest, ThePopupEndsWithTheFileResetWhichReloadsTheZoneFile) {
    const MenuItem popup = LoadElementPopup(CGLZoneManager::kContextMenuPopup);
    std::vector<UINT> ids;
    for (const MenuItem& item : popup.items) ids.push_back(item.id);
    // The order counts as well as the set of commands: 33685, the one executed below, has to be
    // the last.
    EXPECT_EQ(ids, (std::vector<UINT>{32783, 33000, 32778, 32793, 32794, 32830, 32781, 32837, 32777, 33685}));

    WriteFile("zone.dat", {"Z:A,1"});
    zones->LoadZoneFile("zone.dat");
    // Same name, new content: only a fresh read of the file can turn the member 1 into 2.
    WriteFile("zone.dat", {"Z:A,2"});
    CCommandTable commands;
    doc.AddDocumentCommands(commands);
    // The command works on the selected element, so the selection has to come before Execute.
    doc.SelectElement(zones);
    commands.Execute(33685);
    EXPECT_EQ(Members(zones, "A", 1), Texts{"2"});
}

// ---- Placing ------------------------------------------------------------------------------------------

TEST_F(ZoneManagerTest, ASecondManagerReplacesTheFirstOnlyWhenThePlannerAgrees) {
    CCommandTable commands;
    doc.AddDocumentCommands(commands);
    // Asks the document anew at each call, so the result shows the managers present at that
    // moment. The pointers are compared, and used only while their elements are still in the
    // model.
    const auto managers = [&] {
        CObList list;
        doc.GetElementsOfClass(RUNTIME_CLASS(CGLZoneManager), list);
        std::vector<CGLElement*> out;
        for (CObject* o : list) out.push_back(static_cast<CGLElement*>(o));
        return out;
    };
    const int numberBefore = doc.GetRunningNumber();

    // The answer is set before the command runs, because no user is there to give it when the box
    // appears.
    ui.AnswerMessageBox(IDCANCEL);
    commands.Execute(33689);
    doc.OnPlacementClick();
    ASSERT_EQ(ui.MessageBoxes().size(), 1u);
    EXPECT_EQ(ui.MessageBoxes()[0].text, "ZoneManager已有。要删除重新制作吗?");
    // The low four bits of a message box type hold its set of buttons; the mask hides icon and
    // default button flags.
    EXPECT_EQ(ui.MessageBoxes()[0].type & 0xF, UINT(MB_OKCANCEL));
    EXPECT_EQ(managers(), std::vector<CGLElement*>{zones});
    EXPECT_EQ(doc.GetRunningNumber(), numberBefore);  // no number taken

    ui.AnswerMessageBox(IDOK);
    commands.Execute(33689);
    doc.OnPlacementClick();
    EXPECT_EQ(ui.MessageBoxes().size(), 2u);
    const std::vector<CGLElement*> now = managers();
    ASSERT_EQ(now.size(), 1u);
    EXPECT_NE(now[0]->GetName(), "ZM");
    EXPECT_EQ(now[0]->GetName().Left(13), "ZONE_MANAGER_");
    // The refused attempt used up no number, so the manager placed now gets the very next one.
    EXPECT_EQ(now[0]->GetElementNumber(), numberBefore + 1);
    // The fixture's manager has been replaced in the model, so its pointer must not be used again.
    zones = nullptr;

    // A model without one places it without asking.
    doc.RemoveElement(now[0], TRUE);
    commands.Execute(33689);
    doc.OnPlacementClick();
    // Still the two boxes from before: with no manager left there is nothing to ask about.
    EXPECT_EQ(ui.MessageBoxes().size(), 2u);
    EXPECT_EQ(managers().size(), 1u);
}

TEST_F(ZoneManagerTest, ANewManagerHasItsDefaults) {
    // Never added to a document, so the values below come from the constructor alone.
    CGLZoneManager m;
    EXPECT_EQ(m.GetZoneFile(), "zone.dat");
    EXPECT_FLOAT_EQ(m.GetLength(), 1.0f);
    EXPECT_FLOAT_EQ(m.GetWidth(), 1.0f);
    EXPECT_FLOAT_EQ(m.GetHeight(), 0.5f);
    EXPECT_FLOAT_EQ(m.GetColor1Blue(), 0.8f);
    EXPECT_FLOAT_EQ(m.GetColor2Green(), 0.8f);
    EXPECT_FALSE(m.IsSteppable());
}

}  // namespace
