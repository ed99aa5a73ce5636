#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "common/FileBytes.h"
#include "common/OutsideSettingsChange.h"
#include "common/SettingsFile.h"
#include "core/ProfileDefaults.h"
#include "core/doc/KorvexDoc.h"
#include "core/Message.h"
#include "devices/loads/pallets/GLPallet.h"
#include "gfx/DXFDataEntry.h"
#include "gfx/DXFFileEntry.h"
#include "fw/Archive.h"
#include "fw/ProfileFile.h"
#include "fw/ui/HeadlessUiHost.h"
#include "tests/common/ScratchDir.h"

namespace {

// Stands in for the stacker crane: it keeps I/O sections and records the jobs it is given.
class CraneDouble : public CGLElement, public CCraneIOSections {
public:
    // Hands out the double's own list by reference, so sections a test adds to it are the ones the
    // pallet's menu sees.
    CObList& GetIOSectionList() override { return m_sections; }
    // Takes over the message, which keeps the job readable after the menu command that made it has
    // ended.
    void AddJob(std::unique_ptr<CMessage> message) override { m_jobs.push_back(std::move(message)); }
    CObList m_sections;
    std::vector<std::unique_ptr<CMessage>> m_jobs;
};

// An I/O section in input (0) or output (1) mode.
class IOSectionDouble : public CGLElement {
public:
    IOSectionDouble(const char* name, int mode) : m_nMode(mode) { m_strName = name; }
    // A mode other than 1 counts as input.
    int GetIOSectionValue() override { return m_nMode == 1 ? 1 : 0; }
    int m_nMode;
};

// The cast fixes the width at four bytes, which the record layout needs whatever the size of int.
void WriteInt(CArchive& ar, int v) { ar << int32_t(v); }

// The pallet's own fields of a record of the given version, after the element part of `base`.
std::vector<uint8_t> PalletRecord(CGLPallet& base, int version) {
    // Fields are added by version: each condition lets in what a later version appended, so the
    // order of these lines is the order of the bytes and may not be changed. A version 7 record
    // ends with the sort text.
    CArchive out;
    // The qualified call goes past the pallet's own Serialize and writes the element part alone.
    base.CGLElement::Serialize(out);
    WriteInt(out, version);
    // This is the switch that turns the limit on; the number it limits to follows further down as
    // the max count, 5, and is what GetLimit gives back.
    WriteInt(out, 1);                                      // limit
    // The cursor comes first as x, y, z, then the room in the same order. On each axis the two add
    // up to 1, the pallet's default size: 0.1 + 0.9, 0 + 1, 0.2 + 0.8.
    for (float f : {0.1f, 0.0f, 0.2f, 0.9f, 1.0f, 0.8f})  // cursors and remaining room
        out << f;
    out << 0.0f << 0.0f;                                   // row depth, layer height
    if (version > 1) WriteInt(out, 0);                     // full
    if (version > 2) WriteInt(out, 5);                     // max count
    if (version > 3) {
        out << 0.4f << 0.5f << 0.6f;                       // child length, width, height
        WriteInt(out, 0);                                  // fillers
        WriteInt(out, 0);                                  // compaction off
    }
    // The comma joins both writes into one statement, so the condition covers the two of them
    // without braces.
    if (version > 4) out << 0.25f, WriteInt(out, 2);      // load offset, dolly mode
    if (version > 5) out << CString("sort");
    const bool modern = version != 7;
    if (modern && version > 8) out << CString("B-7");
    if (modern && version > 9) out.WriteCount(0);          // no pending objects
    if (modern && version > 10) WriteInt(out, 1);          // marked
    if (modern && version > 11) WriteInt(out, 1), WriteInt(out, 0);
    if (modern && version > 12) out << 0.03f << 0.01f << 0.04f;
    return out.GetBuffer();
}

} // namespace

TEST(GLPallet, InitGivesTheDocumentedDefaults) {
    ScratchDir dir;
    CGLPallet p;
    EXPECT_FLOAT_EQ(p.GetLength(), 1.0f);
    EXPECT_FLOAT_EQ(p.GetColor1Green(), 0.8f);
    EXPECT_FLOAT_EQ(p.GetXGap(), 0.02f);
    EXPECT_FLOAT_EQ(p.GetYGap(), 0.0f);
    EXPECT_FLOAT_EQ(p.GetZGap(), 0.02f);
    EXPECT_FLOAT_EQ(p.GetChildLength(), 0.3f);
    EXPECT_FLOAT_EQ(p.GetChildHeight(), 0.2f);
    EXPECT_EQ(p.GetCompactOnRemoval(), 1);
    EXPECT_FLOAT_EQ(p.GetVolume(), 1.0f);
    EXPECT_FALSE(p.IsSteppable());
    // Whether a pallet can be selected depends on its form: the default form cannot be, the box
    // form can.
    EXPECT_EQ(p.CanBeSelected(), 0);
    p.SetForm(CGLPallet::FORM_BOX);
    EXPECT_EQ(p.CanBeSelected(), 1);
    auto layout = p.GetLayoutState();
    // An empty pallet keeps a margin of a thirtieth of its size: the cursor starts at about 0.033,
    // and about 0.967 of the length 1 remains.
    EXPECT_FLOAT_EQ(layout.cursorX, 1.0f * 0.033333335f);
    EXPECT_FLOAT_EQ(layout.remainZ, 1.0f - 0.033333335f);
    // The batch mark and the pick state are set together and one is cleared again, to show that
    // neither disturbs the other.
    p.SetBatchLast(1);
    p.SetPickState(1);
    EXPECT_EQ(p.IsBatchLast(), 1);
    p.SetBatchLast(0);
    EXPECT_EQ(p.IsBatchLast(), 0);
    EXPECT_EQ(p.GetPickState(), 1);
    // The direction runs in a ring: five steps lead from 0 back to 0.
    for (int i = 0; i < 5; ++i) p.CycleTakeOutDirection();
    EXPECT_EQ(p.GetTakeOutDirection(), 0);
}

TEST(GLPallet, CreateInstanceRefusesWithAMessage) {
    CHeadlessUiHost host;
    // The scope is set before the call so that the message box is recorded by the host and can be
    // read back below.
    ScopedUiHost scope(host);
    ScratchDir dir;
    CGLPallet p;
    EXPECT_EQ(p.CreateInstance(), nullptr);
    ASSERT_EQ(host.MessageBoxes().size(), 1u);
    EXPECT_EQ(host.MessageBoxes()[0].text, "Create() not implemented!");
}

// ---- Defaults in Vemo.ini -------------------------------------------------------------------------

TEST(GLPalletDefaults, FormIsStoredOneBasedAndReadBack) {
    ScratchDir dir;
    {
        CGLPallet p;
        p.SetForm(7);
        p.SetLimited(1);
        // With the argument 1 the pallet's present values are written out as the defaults for
        // pallets made later.
        p.SyncDefaultParameters(1);
    }
    // Form 7 is stored as 8, since the file counts forms from one.
    EXPECT_EQ(fw::ReadProfileString(SettingsFile(), "Pallet", "Form_1", ""), "8");
    EXPECT_EQ(fw::ReadProfileString(SettingsFile(), "Pallet", "Limit", ""), "TRUE");
    EXPECT_EQ(fw::ReadProfileString(SettingsFile(), "Pallet", "Length", ""), "1.000000");
    // Colours are kept from 0 to 255 in the file and from 0 to 1 in the pallet: 0.8 x 255 = 204.
    EXPECT_EQ(fw::ReadProfileString(SettingsFile(), "Pallet", "Color_1_Green", ""), "204");
    // A change made through the profile calls must reach the next pallet, along with the form and
    // limit saved before.
    fw::WriteProfileString(SettingsFile(), "Pallet", "Length", "1.2");
    CGLPallet next;
    EXPECT_EQ(next.GetForm(), 7);
    EXPECT_EQ(next.IsLimited(), 1);
    EXPECT_FLOAT_EQ(next.GetLength(), 1.2f);
}

TEST(GLPalletDefaults, MissingKeysAreWrittenWithTheCurrentValues) {
    ScratchDir dir;
    // A value of -1 counts as a missing key: the pallet keeps its built-in 0.3 and writes that
    // over the -1.
    fw::WriteProfileString(SettingsFile(), "Pallet", "ChildWidth", "-1.000000");
    CGLPallet p;
    EXPECT_FLOAT_EQ(p.GetChildWidth(), 0.3f);
    EXPECT_EQ(fw::ReadProfileString(SettingsFile(), "Pallet", "ChildWidth", ""), "0.300000");
    EXPECT_EQ(fw::ReadProfileString(SettingsFile(), "Pallet", "Form_1", ""), "1");
}

TEST(GLPalletDefaults, CtrlHeldAtCreationReadsNothing) {
    ScratchDir dir;
    // Read in the normal way, this would give form 7; the 0 expected below shows the file was
    // passed over.
    fw::WriteProfileString(SettingsFile(), "Pallet", "Form_1", "8");
    CHeadlessUiHost host;
    ScopedUiHost scope(host);
    host.SetKeyHeld(UiKey::Control, true);
    CGLPallet p;
    EXPECT_EQ(p.GetForm(), 0);
    // Nothing is written either: the fallback text comes back because no Length key was added.
    EXPECT_EQ(fw::ReadProfileString(SettingsFile(), "Pallet", "Length", "absent"), "absent");
}

// Pallets made one after another take their defaults from a settings file named by its full path
// without looking at it on disk each time; another program's change, written in place or written
// beside and renamed over, is taken by the first pallet made after its change notice.
TEST(GLPalletDefaults, PalletsMadeAfterAnOutsideChangeTakeIt) {
    ScratchDir dir;
    const std::string path = dir.file("Vemo.ini");
    // The settings path is shared by the whole program, so the old one is kept here and put back
    // at the end for the tests that follow.
    const CString previous = GetDefaultParametersPath();
    SetDefaultParametersPath(CString(path.c_str()));
    { CGLPallet first; }  // writes its defaults into the new file
    std::string text = ReadBytes(path);
    // The place of the line is looked up once. It stays good in the loop because each replacement
    // is 15 characters long, just as the text it replaces.
    const size_t length = text.find("Length=1.000000");
    ASSERT_NE(length, std::string::npos);

    // Writing in place comes both before and after a rename, so the test also shows that changes
    // are still noticed once the file has been swapped for another.
    const struct {
        bool renamed;
        const char* value;
        float length;
    } changes[] = {{false, "Length=1.500000", 1.5f}, {true, "Length=2.500000", 2.5f}, {false, "Length=3.500000", 3.5f}};
    for (const auto& change : changes) {
        SCOPED_TRACE(change.value);
        text.replace(length, 15, change.value);
        ASSERT_TRUE(change.renamed ? ReplaceSettingsFromOutside(path, text) : WriteSettingsFromOutside(path, text));
        CGLPallet next;
        EXPECT_FLOAT_EQ(next.GetLength(), change.length);
        // The count is taken after the first pallet has picked up the change, so the hundred that
        // follow must add no status call to it.
        const uint64_t calls = fw::ProfileStatusCalls();
        for (int i = 0; i < 100; ++i) {
            CGLPallet more;
            EXPECT_FLOAT_EQ(more.GetLength(), change.length);
        }
        EXPECT_EQ(fw::ProfileStatusCalls(), calls) << "a status call per pallet made";
    }
    SetDefaultParametersPath(previous);
}

// Pallets made one after another take their defaults again without a look at the file; whatever
// changes the defaults between two pallets is taken by the next one and the ones after it: a key
// written through the profile calls, a pallet's values made the defaults, a key set to -1 (the
// next pallet keeps its built-in value and writes it back), another settings file, none.
TEST(GLPalletDefaults, EachChangeBetweenTwoPalletsIsTakenByTheNext) {
    ScratchDir dir;
    const std::string path = dir.file("Vemo.ini");
    const std::string other = dir.file("Other.ini");
    const CString previous = GetDefaultParametersPath();
    SetDefaultParametersPath(CString(path.c_str()));
    { CGLPallet first; }
    struct Case {
        const char* what;
        std::function<void()> change;
        float length;
        int form;
        float red;
    };
    // The cases run in this order and build on each other: each starts from the files the earlier
    // ones left. The red written as 51, which is 51 / 255 = 0.2, thus still holds several cases
    // later.
    const Case cases[] = {
        {"nothing", [] {}, 1.0f, 0, 0.4f},
        {"a length written", [&] { fw::WriteProfileString(path.c_str(), "Pallet", "Length", "1.25"); }, 1.25f, 0, 0.4f},
        {"a form and a colour written",
         [&] {
             // Stored from one, so 3 gives form 2.
             fw::WriteProfileString(path.c_str(), "Pallet", "Form_1", "3");
             fw::WriteProfileString(path.c_str(), "Pallet", "Color_1_Red", "51");
         },
         1.25f, 2, 0.2f},
        {"a pallet's values made the defaults",
         [] {
             // This pallet takes its red of 0.2 from the file when it is made, so saving its
             // values keeps that colour and changes length and form.
             CGLPallet p;
             p.SetLength(2.0f);
             p.SetForm(4);
             p.SyncDefaultParameters(1);
         },
         2.0f, 4, 0.2f},
        {"the length set to -1", [&] { fw::WriteProfileString(path.c_str(), "Pallet", "Length", "-1"); }, 1.0f, 4, 0.2f},
        {"another settings file",
         [&] {
             // The other file holds just this length, so form and red fall back to the built-in 0
             // and 0.4. Returning to the first file must bring its 4 and 0.2 back.
             fw::WriteProfileString(other.c_str(), "Pallet", "Length", "4.5");
             SetDefaultParametersPath(CString(other.c_str()));
         },
         4.5f, 0, 0.4f},
        {"the first settings file again", [&] { SetDefaultParametersPath(CString(path.c_str())); }, 1.0f, 4, 0.2f},
        {"no settings file", [] { SetDefaultParametersPath(""); }, 1.0f, 0, 0.4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        // The first pallet takes the change; the two after it must give the same values, which a
        // stale or half-renewed copy of the defaults would not.
        for (int i = 0; i < 3; ++i) {
            CGLPallet next;
            EXPECT_FLOAT_EQ(next.GetLength(), c.length) << i;
            EXPECT_EQ(next.GetForm(), c.form) << i;
            EXPECT_NEAR(next.GetColor1Red(), c.red, 1e-6f) << i;
        }
    }
    // The -1 written earlier is gone from the file, replaced by the built-in length of the pallet
    // that met it.
    EXPECT_EQ(fw::ReadProfileString(path.c_str(), "Pallet", "Length", ""), "1.000000");
    SetDefaultParametersPath(previous);
}

// ---- Record ---------------------------------------------------------------------------------------

TEST(GLPalletRecord, RoundTripKeepsEveryField) {
    // The values set below differ from the defaults, so a field left out of the record would show
    // up in the pallet read back.
    ScratchDir dir;
    CGLPallet p;
    p.SetLimit(4);
    p.SetLimited(1);
    p.SetChildLength(0.45f);
    p.SetDollyMode(3);
    p.SetWorkMode("mode");
    p.SetSequenceId("BATCH");
    p.SetMarkedFlag(1);
    p.SetShowPending(5);
    p.SetXGap(0.05f);
    p.SetVolume(2.5f);
    p.SetShiwakeCode("S1");
    p.SetBatchLast(1);
    p.SetPurpose(3);
    p.SetRouteText("R");
    p.SetBoxFlagText("0101");
    p.SetLoadInfo(9);
    p.CycleTakeOutDirection();
    p.SetCarrierRecord(1);
    CArchive out;
    p.Serialize(out);
    CGLPallet q;
    CArchive in(out.GetBuffer());
    q.Serialize(in);
    EXPECT_EQ(q.GetLimit(), 4);
    EXPECT_EQ(q.IsLimited(), 1);
    EXPECT_FLOAT_EQ(q.GetChildLength(), 0.45f);
    EXPECT_EQ(q.GetDollyMode(), 3);
    // The work mode is read back through a getter of another name; the box flag text further down,
    // read by GetBunkiCode, is another such pair.
    EXPECT_EQ(q.GetShiwakeText(), "mode");
    EXPECT_EQ(q.GetSequenceId(), "BATCH");
    EXPECT_EQ(q.GetMarkedFlag(), 1);
    EXPECT_FLOAT_EQ(q.GetXGap(), 0.05f);
    EXPECT_FLOAT_EQ(q.GetVolume(), 2.5f);
    EXPECT_EQ(q.GetShiwakeCode(), "S1");
    EXPECT_EQ(q.IsBatchLast(), 1);
    EXPECT_EQ(q.GetPurpose(), 3);
    EXPECT_EQ(q.GetRouteText(), "R");
    EXPECT_EQ(q.GetBunkiCode(), "0101");
    EXPECT_EQ(q.GetLoadInfo(), 9);
    EXPECT_EQ(q.GetTakeOutDirection(), 1);
    EXPECT_EQ(q.GetCarrierRecord(), 1);
    // An empty pending list is not created on reading; the pointer stays null.
    EXPECT_EQ(q.GetPendingList(), nullptr);
    // The reader must use up exactly what was written. A field missing on one side would leave
    // bytes over or shift the ones after it.
    EXPECT_TRUE(in.IsAtEnd());
}

TEST(GLPalletRecord, Version7RaisesTheFormAndLacksTheLaterFields) {
    ScratchDir dir;
    for (int form : {0, 1}) {
        CGLPallet writer;
        writer.SetForm(form);
        CGLPallet q;
        q.SetForm(form);
        CArchive in(PalletRecord(writer, 7));
        q.Serialize(in);
        // Reading version 7 moves form 1 up to 2, while form 0 keeps its number.
        EXPECT_EQ(q.GetForm(), form == 0 ? 0 : 2);
        EXPECT_EQ(q.GetShiwakeText(), "sort");
        EXPECT_EQ(q.GetSequenceId(), "");
        EXPECT_FLOAT_EQ(q.GetXGap(), 0.02f);
        // The record ends with the sort text, so the sequence id stays empty and the gaps keep
        // their defaults. Its cursor of 0.1 is not kept either, as the check below shows.
        EXPECT_TRUE(in.IsAtEnd());
        // The layout was rebuilt from the (empty) child list.
        EXPECT_FLOAT_EQ(q.GetLayoutState().cursorX, 1.0f * 0.033333335f);
    }
}

TEST(GLPalletRecord, Version13IsSavedAgainAsTheCurrentVersionWithEveryField) {
    ScratchDir dir;
    CGLPallet writer;
    CGLPallet q;
    CArchive in(PalletRecord(writer, 13));
    q.Serialize(in);
    EXPECT_TRUE(in.IsAtEnd());
    EXPECT_EQ(q.GetSequenceId(), "B-7");
    EXPECT_FLOAT_EQ(q.GetZGap(), 0.04f);
    // This is the max count of the record, not the switch written before it.
    EXPECT_EQ(q.GetLimit(), 5);
    EXPECT_EQ(q.GetMarkedFlag(), 1);
    EXPECT_FLOAT_EQ(q.GetVolume(), 1.0f);  // not in that version: the default stays

    CArchive again;
    q.Serialize(again);
    CArchive base;
    // The element part alone gives the offset at which the pallet's own fields begin, and the
    // first of those is the version.
    q.CGLElement::Serialize(base);
    const auto& bytes = again.GetBuffer();
    const size_t at = base.GetBuffer().size();
    ASSERT_GT(bytes.size(), at + 4);
    // The low byte of the version number comes first, so this one byte shows that a record read as
    // 13 is written as 21.
    EXPECT_EQ(bytes[at], 21);
    // Texts are what make one pallet's record longer than another's here. With the same two texts
    // set, a fresh pallet has to give the same number of bytes, which shows that the fields
    // missing in version 13 are written too.
    CGLPallet same;
    same.SetWorkMode("sort");
    same.SetSequenceId("B-7");
    CArchive fresh;
    same.Serialize(fresh);
    EXPECT_EQ(bytes.size(), fresh.GetBuffer().size());
    CGLPallet r;
    CArchive in2(bytes);
    r.Serialize(in2);
    EXPECT_EQ(r.GetSequenceId(), "B-7");
    EXPECT_EQ(r.GetShiwakeText(), "sort");
}

TEST(GLPalletRecord, FilesWithoutTheVersionHeaderHoldTheCursorAfterTheElement) {
    ScratchDir dir;
    CKorvexDoc doc;
    // Documents without the version header use an older layout, and Serialize finds that out
    // through the document set on the archive. An archive without it would be handled in the
    // present format.
    doc.SetVersionHeader(FALSE);
    doc.SetFileVersion(1);
    CGLPallet writer;
    writer.SetLimited(1);
    CArchive out;
    out.m_pDocument = &doc;
    writer.Serialize(out);
    const auto layout = writer.GetLayoutState();
    CArchive expected;
    expected.m_pDocument = &doc;
    writer.CGLElement::Serialize(expected);
    // The pallet is written as version 2 here, whatever the document's file version of 1; after it
    // come the limit switch and eight floats.
    WriteInt(expected, 2);
    WriteInt(expected, 1);
    for (float f : {layout.cursorX, layout.cursorY, layout.cursorZ, layout.remainX, layout.remainY, layout.remainZ,
                    layout.rowDepth, layout.layerHeight})
        expected << f;
    EXPECT_EQ(out.GetBuffer(), expected.GetBuffer());

    // Version 1 ends with the remaining room; version 2 adds row depth and layer height.
    for (int version : {1, 2}) {
        // The record for reading is built by hand with values that differ from a fresh pallet's,
        // so what was read can be told from what was left alone.
        CArchive fixture;
        fixture.m_pDocument = &doc;
        writer.CGLElement::Serialize(fixture);
        WriteInt(fixture, version);
        WriteInt(fixture, 1);
        for (float f : {0.1f, 0.0f, 0.2f, 0.9f, 1.0f, 0.8f}) fixture << f;
        if (version >= 2) fixture << 0.3f << 0.4f;
        CGLPallet q;
        CArchive in(fixture.GetBuffer());
        in.m_pDocument = &doc;
        q.Serialize(in);
        EXPECT_TRUE(in.IsAtEnd()) << version;
        EXPECT_EQ(q.GetDocument(), &doc);
        EXPECT_EQ(q.IsLimited(), 1);
        const auto state = q.GetLayoutState();
        // The stored cursor is taken as it stands, unlike in version 7, where the layout is worked
        // out anew.
        EXPECT_FLOAT_EQ(state.cursorZ, 0.2f);
        EXPECT_FLOAT_EQ(state.remainZ, 0.8f);
        // Version 1 has no row depth or layer height, so those keep the values of a newly made
        // pallet, which the writer's layout supplies.
        EXPECT_FLOAT_EQ(state.rowDepth, version >= 2 ? 0.3f : layout.rowDepth) << version;
        EXPECT_FLOAT_EQ(state.layerHeight, version >= 2 ? 0.4f : layout.layerHeight) << version;
        EXPECT_EQ(q.GetSequenceId(), "");
    }
}

// ---- Context menu ---------------------------------------------------------------------------------

TEST(GLPalletMenu, CraneOffersItsOutputSectionsAsShippingOrders) {
    ScratchDir dir;
    CKorvexDoc doc;
    CraneDouble crane;
    IOSectionDouble a("IOSECTION_00001", 1), b("IOSECTION_00002", 0), c("IOSECTION_00003", 1);
    // The input section stands between the two output ones, so the menu's numbering can be told
    // from the places in the list.
    for (CGLElement* s : {static_cast<CGLElement*>(&a), static_cast<CGLElement*>(&b), static_cast<CGLElement*>(&c)})
        crane.m_sections.AddTail(s);
    {
        CGLPallet pallet;
        pallet.SetDocument(&doc);
        pallet.SetParent(&crane);
        pallet.SetBankBayLevel(2, 3, 4);
        doc.SelectElement(&pallet);
        ElementContextMenu menu = pallet.BuildContextMenu();
        EXPECT_EQ(doc.GetDynamicMenuMode(), 1);
        EXPECT_EQ(menu.popup.text, "pallet3");
        ASSERT_EQ(menu.popup.items.size(), 4u);
        const MenuItem& orders = menu.popup.items[1];
        EXPECT_EQ(orders.kind, MenuItem::Kind::Popup);
        EXPECT_EQ(orders.text, "指示从IOSection出库");
        // The input section is left out and the ids run on without a gap: the third section is the
        // second output and gets 40001.
        ASSERT_EQ(orders.items.size(), 2u);
        EXPECT_EQ(orders.items[0].id, 40000u);
        EXPECT_EQ(orders.items[0].text, "IOSECTION_00001");
        EXPECT_EQ(orders.items[1].id, 40001u);
        EXPECT_EQ(orders.items[1].text, "IOSECTION_00003");
        EXPECT_TRUE(menu.commands.Execute(40001));
        ASSERT_EQ(crane.m_jobs.size(), 1u);
        const CMessage& job = *crane.m_jobs[0];
        EXPECT_EQ(job.GetInt("m_nMessageType"), 6);
        // The exit number counts output sections from 0, so 1 means the third section of the list.
        // Bank 2 and level 4 further down are the pallet's own position.
        EXPECT_EQ(job.GetInt("m_nCraneExitNO"), 1);
        EXPECT_EQ(job.GetInt("m_nPriority"), 0);
        EXPECT_EQ(job.GetInt("m_nNyuSyukoMode"), 3);
        EXPECT_EQ(job.GetInt("m_nCraneBankDestination"), 2);
        EXPECT_EQ(job.GetInt("m_nCraneLevelDestination"), 4);
        // The document and the crane outlive the pallet, so the selection and the parent link are
        // cleared before the block ends.
        doc.ClearSelection();
        pallet.SetParent(nullptr);
    }
    // The sections are destroyed before the crane, being declared after it, so its list must let
    // go of their addresses first.
    crane.m_sections.RemoveAll();
}

TEST(GLPalletMenu, CraneMenuWithoutOutputSectionsOrWithoutSections) {
    ScratchDir dir;
    CKorvexDoc doc;
    CraneDouble crane;
    IOSectionDouble in1("IN1", 0);
    CGLPallet pallet;
    pallet.SetDocument(&doc);
    pallet.SetParent(&crane);
    // No sections: the mode is left alone.
    ElementContextMenu bare = pallet.BuildContextMenu();
    EXPECT_EQ(doc.GetDynamicMenuMode(), 0);
    // Three entries remain of the four, as the sub-menu of orders is missing.
    EXPECT_EQ(bare.popup.items.size(), 3u);
    // Input sections only: the mode is set all the same, but there is no sub-menu.
    crane.m_sections.AddTail(&in1);
    ElementContextMenu inputOnly = pallet.BuildContextMenu();
    // The mode depends on the crane having sections at all, not on one of them being an output, so
    // the two tests inside the menu code must stay apart.
    EXPECT_EQ(doc.GetDynamicMenuMode(), 1);
    EXPECT_EQ(inputOnly.popup.items.size(), 3u);
    crane.m_sections.RemoveAll();
    pallet.SetParent(nullptr);
}

TEST(GLPalletMenu, PalletMenuElsewhereTogglesTheTakeOutMarker) {
    ScratchDir dir;
    CGLPallet pallet;
    // A pallet with neither parent nor document gets the longer general menu of 13 entries, and
    // its commands still work on it.
    ElementContextMenu menu = pallet.BuildContextMenu();
    EXPECT_EQ(menu.popup.text, "pallet(5)");
    ASSERT_EQ(menu.popup.items.size(), 13u);
    EXPECT_EQ(menu.popup.items[0].id, 32782u);
    EXPECT_EQ(menu.popup.items[10].id, 33653u);
    EXPECT_EQ(menu.popup.items[12].id, 32902u);
    menu.commands.Execute(33707);
    EXPECT_EQ(pallet.GetCarrierRecord(), 1);
    // The take-out command moves the direction one step on from 0, and the command before it has
    // set the carrier record without touching the direction.
    menu.commands.Execute(33653);
    EXPECT_EQ(pallet.GetTakeOutDirection(), 1);
}

namespace {

// A pallet given a drawing pair of its own (as its record gives it).
class PalletWithDrawing : public CGLPallet {
public:
    // Both objects are allocated here and this class has no destructor, so deleting them falls to
    // the pallet's own.
    PalletWithDrawing() {
        m_pDxfDrawing = new CDXFFileEntry;
        m_pDxfData = new CDXFDataEntry;
        m_pDxfData->m_bShow = 1;
    }
};

} // namespace

// The pallet's own pair goes with it whether or not its drawing is shown; a borrowed pair stays
// with its owner (the leak checker and the double-free check of the sanitizer build see the rest).
TEST(GLPalletDrawing, OwnPairIsDeletedAndABorrowedPairIsLeftAlone) {
    ScratchDir dir;
    {
        PalletWithDrawing pallet;
        EXPECT_TRUE(pallet.GetDxfData()->HasDrawing());
    }
    // The borrowed pair lives on the stack and outlasts the pallet, so a pallet that deleted it
    // would fail at once in the sanitizer build.
    CDXFFileEntry borrowedFile;
    CDXFDataEntry borrowedData;
    borrowedData.m_bShow = 1;
    {
        PalletWithDrawing pallet;
        // The own pair is noted before the swap to show that the pallet now gives out the other
        // one. It must still be deleted with the pallet, although the getter no longer returns it.
        CDXFDataEntry* own = pallet.GetDxfData();
        pallet.SwapTexture(&borrowedFile, &borrowedData);
        EXPECT_EQ(pallet.GetDxfData(), &borrowedData);
        EXPECT_NE(own, &borrowedData);
        // Ownership may not be worked out from whether the drawing is shown: with the flag at 0, a
        // pallet judging by it would take the pair for its own and delete it.
        borrowedData.m_bShow = 0;  // the borrowed drawing switched off: still borrowed
    }
    // Reading the borrowed data after the pallet has gone shows that it is still there and
    // unchanged.
    EXPECT_EQ(borrowedData.m_bShow, 0);
}
