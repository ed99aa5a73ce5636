// The plug-in device with the test plug-in "TestDevice" (tests/comm/plugin/, built beside the test
// programs): loading it through the add-device row and the load command, what the device passes on
// to the plug-in and takes from it, its record, the plug-in search, and the device without one.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/AvailableDllDevicesDialog.h"
#include "comm/DLLLoadDevice.h"
#include "comm/DevicePluginLibrary.h"
#include "core/ElementContextMenus.h"
#include "core/MessageValue.h"
#include "core/ParameterList.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/boxes/GLBox.h"
#include "fw/Archive.h"
#include "fw/Path.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/HeadlessUiHost.h"
#include "propsheet/GeneralDialog.h"
#include "tests/common/DocTestSupport.h"
#include "tests/common/FrontViewTest.h"
#include "tests/common/ModelFileFixture.h"
#include "tests/common/ScratchDir.h"

namespace {

// The popup test at the end of this file expects 32992 as the first entry of the device's menu, so
// a new number for the load command has to be changed in both places.
constexpr UINT kAddDllDevice = 32991;
constexpr UINT kLoadDll = 32992;

// The path names the same file the device loads from, so a dlopen on it shares one loaded library,
// and its count of live objects, with the device.
std::string TestDevicePath() {
    return fw::JoinPath(CDevicePluginLibrary::GetPluginFolder(), "TestDevice.so").str();
}

// A name the plug-in does not know fails the test but still returns, because an ASSERT cannot be
// used in a function that returns a value.
int PluginValue(CGLElement* plugin, const char* name) {
    CMessageValue value;
    EXPECT_EQ(plugin->GetValueByName(name, value), 1) << name;
    return value.GetInt();
}

// How many objects of the test plug-in the library at the path has alive; -1 when it is not loaded.
int LiveObjects(void* library) {
    // The lookup uses the plain function name, so the plug-in has to export it with C linkage. The
    // library has to stay open during the call.
    auto live = reinterpret_cast<int (*)()>(dlsym(library, "TestDeviceLiveObjects"));
    return live ? live() : -1;
}

// Appends the parts in the order given. The record tests use it to build the expected bytes from
// the element's part and the part behind it.
std::vector<uint8_t> Join(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

class PlacementHost : public RecordingHost {
public:
    // Gives a fixed floor point in place of a real mouse and view, so that a placement click has
    // somewhere to put the device.
    bool GetFloorPointUnderMouse(float& x, float& z) override {
        x = 1.5f, z = -2.0f;
        return true;
    }
};

class DllDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui.SetKeyHeld(UiKey::Control, true);
        doc.SetHost(&host);
        doc.AddDocumentCommands(commands);
    }
    // The document is closed here, while the host and the scripted user interface still exist.
    void TearDown() override { doc.OnCloseDocument(); }

    // Places a device with the add-device row; it is numbered 7.
    CDLLLoadDevice* PlaceDevice() {
        // The counter holds the last number used, so 6 makes the next device 7 and its name
        // DLL_DEVICE_00007. It is set back on each call, also when a test places a second device.
        doc.SetRunningNumber(6);
        const int before = doc.GetModelList().GetCount();
        commands.Execute(kAddDllDevice);
        doc.OnPlacementClick();
        // An unchanged count means that the click placed nothing. Without this check the tail
        // could be an older element, taken for the new device.
        if (doc.GetModelList().GetCount() == before) return nullptr;
        return dynamic_cast<CDLLLoadDevice*>(static_cast<CGLElement*>(doc.GetModelList().GetTail()));
    }
    // Runs the load command on the device with the chooser answered by the script: the class on
    // that line of the list (-1: none selected), then OK or Cancel.
    void LoadThroughCommand(CDLLLoadDevice* device, const char* className, UINT button) {
        // The load command takes no argument and works on the selected element, so the selection
        // has to come first.
        doc.SelectElement(device);
        // The script is queued before the command runs, because the dialog opens and closes inside
        // Execute. It copies its captures, as it runs later than this statement.
        ui.ScriptModal([=](CDialog& d) {
            EXPECT_EQ(d.GetWindowText(), "Available DLL Based Devices");
            int line = -1;
            for (int i = 0; className && i < d.GetItemCount(AvailableDllDevicesDialog::IDC_DLL_LIST); ++i)
                if (d.GetItemText(AvailableDllDevicesDialog::IDC_DLL_LIST, i) == className) line = i;
            // A null class name means that no selection is wanted, so the -1 is right then. For a
            // named class -1 means it is not in the list. The check does not end the script, so
            // the dialog is still closed by the click below.
            if (className) {
                EXPECT_GE(line, 0) << className;
            }
            d.SetCurSel(AvailableDllDevicesDialog::IDC_DLL_LIST, line);
            d.UserClick(button);
        });
        EXPECT_TRUE(commands.Execute(kLoadDll));
    }
    // Null stands for a failed placement alone. A failed load still returns the device, so a test
    // that needs the plug-in has to check GetPlugin() too.
    CDLLLoadDevice* DeviceWithPlugin() {
        CDLLLoadDevice* device = PlaceDevice();
        if (!device) return nullptr;
        LoadThroughCommand(device, "TestDevice", IDOK);
        return device;
    }
    // Adds a red box of the given strength to the document. The counter gives each box its own
    // name and number: the first is BOX_00001 with number 101, well away from the device's 7.
    // Tests that find boxes by name depend on this.
    CGLBox* NewBox(float red) {
        auto* box = new CGLBox(0.0f, 0.0f, 0.0f, "", "", 0, 0.2f, 0.1f, 0.2f, red, 0.0f, 0.0f, nullptr);
        box->SetDeviceNameEx(FormatString("BOX_%05d", ++boxes), FALSE);
        box->SetElementNumberOnly(100 + boxes);
        box->SetDocument(&doc);
        doc.AddElement(box, TRUE);
        return box;
    }

    ScratchDir scratch;
    CHeadlessUiHost ui;
    ScopedUiHost scopedUi{ui};
    PlacementHost host;
    // Members are destroyed in reverse order, so the document goes before the host it points to.
    CKorvexDoc doc;
    CCommandTable commands;
    int boxes = 0;
};

TEST_F(DllDeviceTest, TheLoadCommandGivesThePluginTheDeviceAndRenamesIt) {
    CDLLLoadDevice* device = PlaceDevice();
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->GetName(), "DLL_DEVICE_00007");
    EXPECT_EQ(device->GetPlugin(), nullptr);
    // These values are set before the load, so the plug-in can have them only by being given the
    // device's state. Within each group they all differ, which makes swapped axes or colour
    // channels show up.
    device->SetPosition(1.0f, 0.5f, -2.0f);
    device->SetRotation(10.0f, 20.0f, 30.0f);
    device->SetColor1(0.1f, 0.2f, 0.3f);
    device->SetColor2(0.4f, 0.5f, 0.6f);
    device->SetColor3(0.7f, 0.8f, 0.9f);
    device->SetDimensions(0.6f, 0.7f, 0.3f);

    LoadThroughCommand(device, "TestDevice", IDOK);
    CDevicePlugin* plugin = device->GetPlugin();
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(device->GetPluginClass(), "TestDevice");
    EXPECT_EQ(device->GetName(), "DLL_TestDevice_00007");
    // The new name has to work in the document's lookup as well, not just on the element itself.
    EXPECT_EQ(doc.FindElementByName("DLL_TestDevice_00007"), device);
    EXPECT_EQ(plugin->GetName(), "DLL_TestDevice_00007");
    EXPECT_EQ(plugin->GetElementNumber(), 7);
    const float placement[] = {plugin->GetX(), plugin->GetY(), plugin->GetZ(),
                               plugin->GetXRotation(), plugin->GetYRotation(), plugin->GetZRotation()};
    const float expectedPlacement[] = {1.0f, 0.5f, -2.0f, 10.0f, 20.0f, 30.0f};
    for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(placement[i], expectedPlacement[i]) << i;
    const float colours[] = {plugin->GetColor1Red(), plugin->GetColor1Green(), plugin->GetColor1Blue(),
                             plugin->GetColor2Red(), plugin->GetColor2Green(), plugin->GetColor2Blue(),
                             plugin->GetColor3Red(), plugin->GetColor3Green(), plugin->GetColor3Blue()};
    // The nine channels run from 0.1 to 0.9 in reading order: index 4 is the green of colour 2 and
    // has to be 0.5.
    for (int i = 0; i < 9; ++i) EXPECT_FLOAT_EQ(colours[i], 0.1f * float(i + 1)) << i;
    EXPECT_FLOAT_EQ(plugin->GetLength(), 0.6f);
    EXPECT_FLOAT_EQ(plugin->GetWidth(), 0.7f);
    EXPECT_FLOAT_EQ(plugin->GetHeight(), 0.3f);
    // The plug-in reaches its surroundings through its parent, the device. It gets no document
    // pointer, so plug-in code has to cope with null there.
    EXPECT_EQ(plugin->GetParent(), device);
    EXPECT_EQ(plugin->GetDocument(), nullptr);
    // The plug-in counts its own initialisations. The count is read again after the refused loads,
    // to show that the object was neither replaced nor initialised twice.
    EXPECT_EQ(PluginValue(plugin, "Inits"), 1);

    // A second plug-in is refused with a message, without asking for a class.
    EXPECT_TRUE(commands.Execute(kLoadDll));
    ASSERT_FALSE(ui.MessageBoxes().empty());
    EXPECT_EQ(ui.MessageBoxes().back().text, "A device dll has already been loaded. ");
    // The direct call has to refuse as the command does. No script is queued here to answer a
    // chooser.
    EXPECT_EQ(device->LoadDeviceDll(), 0);
    EXPECT_EQ(device->GetPlugin(), plugin);
    EXPECT_EQ(PluginValue(plugin, "Inits"), 1);
}

TEST_F(DllDeviceTest, CancelNoneAndAClassNoLibraryMakesChangeNothing) {
    CDLLLoadDevice* device = PlaceDevice();
    ASSERT_NE(device, nullptr);
    struct Case {
        const char* className;
        UINT button;
    };
    // The two ways to choose nothing: a class is selected but the dialog is cancelled, or OK is
    // pressed with no line selected.
    for (const Case& c : {Case{"TestDevice", IDCANCEL}, Case{nullptr, IDOK}}) {
        LoadThroughCommand(device, c.className, c.button);
        EXPECT_EQ(device->GetPlugin(), nullptr);
        EXPECT_EQ(device->GetPluginClass(), "");
        EXPECT_EQ(device->GetName(), "DLL_DEVICE_00007");
    }
    // This script answers the chooser that the direct call below opens. Cancel gives 0.
    ui.ScriptModal([](CDialog& d) {
        d.SetCurSel(AvailableDllDevicesDialog::IDC_DLL_LIST, -1);
        d.UserClick(IDCANCEL);
    });
    EXPECT_EQ(device->LoadDeviceDll(), 0);
    // Loading by name opens no dialog. The failed name must not stay in the device: it would be
    // written to the record, and a model that names a plug-in nobody can find does not load.
    EXPECT_FALSE(device->LoadPlugin("NoSuchDevice"));
    EXPECT_EQ(device->GetPluginClass(), "");
    EXPECT_TRUE(ui.MessageBoxes().empty());
}

TEST_F(DllDeviceTest, PlacementSelectionAndLoadsGoThroughThePlugin) {
    CDLLLoadDevice* device = DeviceWithPlugin();
    ASSERT_NE(device, nullptr);
    CDevicePlugin* plugin = device->GetPlugin();
    ASSERT_NE(plugin, nullptr);

    // Relative moves and the single-axis setters are tried separately, since each has to pass the
    // new place on to the plug-in.
    const float x = device->GetX();
    device->MoveBy(1.0f, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(device->GetX(), x + 1.0f);
    EXPECT_FLOAT_EQ(plugin->GetX(), x + 1.0f);
    device->SetX(4.0f);
    device->SetZ(-1.0f);
    EXPECT_FLOAT_EQ(plugin->GetX(), 4.0f);
    EXPECT_FLOAT_EQ(plugin->GetZ(), -1.0f);
    device->RotateBy(0.0f, 90.0f, 0.0f);
    EXPECT_FLOAT_EQ(device->GetYRotation(), 90.0f);
    EXPECT_FLOAT_EQ(plugin->GetYRotation(), 90.0f);
    device->SetSelected(1);
    EXPECT_EQ(device->IsSelected(), 1);
    EXPECT_EQ(plugin->IsSelected(), 1);

    // The test plug-in's exit is its far end and its world point its top: the device answers them.
    float px = 0, py = 0, pz = 0, dx = 0, dy = 0, dz = 0;
    plugin->GetExitPosition(&px, &py, &pz);
    device->GetExitPosition(&dx, &dy, &dz);
    // The far end lies half a length from the middle: with x at 4.0 and a length of 0.5 the exit
    // is at 4.25. The quarter turn made above does not enter into it.
    EXPECT_FLOAT_EQ(dx, 4.0f + device->GetLength() / 2);
    EXPECT_EQ(std::vector<float>({dx, dy, dz}), std::vector<float>({px, py, pz}));
    EXPECT_FLOAT_EQ(device->GetWorldY(), device->GetY() + device->GetHeight());
    EXPECT_FLOAT_EQ(device->GetWorldX(), plugin->GetWorldX());

    // At most two loads: each taken one is the device's, drawn by it, in its first list.
    std::vector<CGLBox*> loads = {NewBox(1.0f), NewBox(1.0f), NewBox(1.0f)};
    EXPECT_GT(device->GetEntrySpace(nullptr, loads[0]), 0.0f);
    EXPECT_EQ(device->AcceptLoad(loads[0]), 1);
    EXPECT_EQ(device->AcceptLoad(loads[1]), 1);
    EXPECT_EQ(device->AcceptLoad(loads[2]), 0);
    EXPECT_FLOAT_EQ(device->GetEntrySpace(nullptr, loads[2]), 0.0f);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(loads[i]->GetParent(), device) << i;
        // A taken load is no longer drawable by itself, otherwise it would appear a second time
        // beside the device's own drawing of it.
        EXPECT_EQ(loads[i]->IsDrawable(), 0) << i;
    }
    EXPECT_EQ(loads[2]->GetParent(), nullptr);
    // Device and plug-in have to agree on the loads, because the plug-in decides about room while
    // the document works with the device.
    EXPECT_EQ(device->GetChildList()->GetCount(), 2);
    EXPECT_EQ(plugin->GetChildList()->GetCount(), 2);

    // A removed load leaves both.
    doc.RemoveElement(loads[0], 1);
    EXPECT_EQ(device->GetChildList()->GetCount(), 1);
    EXPECT_EQ(plugin->GetChildList()->GetCount(), 1);

    // Steps reach the plug-in.
    for (int i = 0; i < 3; ++i) device->UpdateStep(0.5f, FALSE, nullptr);
    EXPECT_EQ(PluginValue(plugin, "Steps"), 3);
}

TEST_F(DllDeviceTest, WithoutAPluginTheDeviceTakesNothingAndSleeps) {
    CDLLLoadDevice* device = PlaceDevice();
    ASSERT_NE(device, nullptr);
    // The size a new device has before a plug-in or the user changes it. The view test below takes
    // its sample points from these numbers.
    EXPECT_FLOAT_EQ(device->GetLength(), 0.5f);
    EXPECT_FLOAT_EQ(device->GetWidth(), 0.5f);
    EXPECT_FLOAT_EQ(device->GetHeight(), 0.2f);
    CGLBox* box = NewBox(1.0f);
    EXPECT_EQ(device->AcceptLoad(box), 0);
    EXPECT_EQ(box->GetParent(), nullptr);
    EXPECT_FLOAT_EQ(device->GetEntrySpace(nullptr, box), 0.0f);
    float x = 0, y = 0, z = 0;
    // With no plug-in to ask, the exit falls back to the device's own place.
    device->GetExitPosition(&x, &y, &z);
    EXPECT_FLOAT_EQ(x, device->GetX());
    EXPECT_FLOAT_EQ(z, device->GetZ());
}

// Checks the stored layout byte for byte: the base element, then the class name, then whatever the
// plug-in writes. A change in this order makes stored models unreadable.
TEST_F(DllDeviceTest, TheRecordIsTheElementsTheClassNameAndThePluginsOwnData) {
    CDLLLoadDevice* bare = PlaceDevice();
    ASSERT_NE(bare, nullptr);
    {
        CArchive ar;
        bare->Serialize(ar);
        CArchive base;
        // The qualified call skips the device's own override and gives just the base element's
        // part.
        bare->CGLElement::Serialize(base);
        CArchive name;
        // A device without a plug-in still writes its class name, as an empty string, and nothing
        // after it.
        name << CString("");
        EXPECT_EQ(ar.GetBuffer(), Join({base.GetBuffer(), name.GetBuffer()}));
    }
    CDLLLoadDevice* device = DeviceWithPlugin();
    ASSERT_NE(device, nullptr);
    // Four steps become the number 4 behind the class name below, which is all the test plug-in
    // writes of its own.
    for (int i = 0; i < 4; ++i) device->UpdateStep(0.5f, FALSE, nullptr);
    // The plug-in was moved and resized by itself: the record holds its values.
    CDevicePlugin* plugin = device->GetPlugin();
    plugin->SetLength(1.25f);
    plugin->SetX(3.5f);
    plugin->SetColor2Green(0.125f);
    CArchive ar;
    // Serialize has a side effect: it first takes the plug-in's values into the device. The base
    // part below must therefore be written after it, or it would still hold the old length, place
    // and colour.
    device->Serialize(ar);
    EXPECT_FLOAT_EQ(device->GetLength(), 1.25f);
    EXPECT_FLOAT_EQ(device->GetX(), 3.5f);
    EXPECT_FLOAT_EQ(device->GetColor2Green(), 0.125f);
    CArchive base;
    device->CGLElement::Serialize(base);
    CArchive rest;
    rest << CString("TestDevice") << int32_t(4);
    EXPECT_EQ(ar.GetBuffer(), Join({base.GetBuffer(), rest.GetBuffer()}));
}

TEST_F(DllDeviceTest, AModelWithThePluginReadsBackWithItsLoadsAndData) {
    CDLLLoadDevice* device = DeviceWithPlugin();
    ASSERT_NE(device, nullptr);
    CDevicePlugin* plugin = device->GetPlugin();
    CGLBox* first = NewBox(1.0f);
    CGLBox* second = NewBox(1.0f);
    CGLBox* other = NewBox(1.0f);
    ASSERT_EQ(device->AcceptLoad(first), 1);
    ASSERT_EQ(device->AcceptLoad(second), 1);
    // The plug-in is full after two loads, so the third box is put into the second list by hand,
    // with its parent and status set to match.
    other->SetParent(device);
    other->SetStatusValue(0);
    device->GetChildList2()->AddTail(other);
    for (int i = 0; i < 5; ++i) device->UpdateStep(0.5f, FALSE, nullptr);
    // Set on the plug-in alone, so these values reach the file only if saving collects them from
    // it.
    plugin->SetHeight(0.75f);
    plugin->SetZ(2.0f);
    plugin->SetColor3Blue(0.25f);
    const std::vector<uint8_t> bytes = doc.SaveToBytes();

    CKorvexDoc again;
    again.SetHost(&host);
    ASSERT_TRUE(again.LoadFromBytes(bytes)) << again.GetLoadError().str();
    auto* read = dynamic_cast<CDLLLoadDevice*>(again.FindElementByName("DLL_TestDevice_00007"));
    ASSERT_NE(read, nullptr);
    CDevicePlugin* readPlugin = read->GetPlugin();
    ASSERT_NE(readPlugin, nullptr);
    EXPECT_NE(readPlugin, plugin);
    EXPECT_EQ(read->GetPluginClass(), "TestDevice");
    EXPECT_EQ(PluginValue(readPlugin, "Steps"), 5);
    EXPECT_EQ(readPlugin->GetParent(), read);
    EXPECT_EQ(readPlugin->GetName(), "DLL_TestDevice_00007");
    // Both objects have to carry the stored values. If the plug-in kept its defaults, the next
    // save would write those over the device's.
    for (CGLElement* e : {static_cast<CGLElement*>(read), static_cast<CGLElement*>(readPlugin)}) {
        EXPECT_FLOAT_EQ(e->GetHeight(), 0.75f);
        EXPECT_FLOAT_EQ(e->GetZ(), 2.0f);
        EXPECT_FLOAT_EQ(e->GetColor3Blue(), 0.25f);
    }
    ASSERT_EQ(readPlugin->GetChildList()->GetCount(), 2);
    ASSERT_EQ(readPlugin->GetChildList2()->GetCount(), 1);
    // The lists must point to the new document's boxes. They are found by name, since the old
    // document's boxes have the same names but are other objects.
    EXPECT_EQ(readPlugin->GetChildList()->GetHead(), again.FindElementByName(first->GetName()));
    EXPECT_EQ(readPlugin->GetChildList()->GetTail(), again.FindElementByName(second->GetName()));
    EXPECT_EQ(readPlugin->GetChildList2()->GetHead(), again.FindElementByName(other->GetName()));
    // The plug-in keeps counting on the loaded model, which writes back as it was read.
    EXPECT_EQ(again.SaveToBytes(), bytes);
    read->UpdateStep(0.5f, FALSE, nullptr);
    EXPECT_EQ(PluginValue(readPlugin, "Steps"), 6);
    // Full: the read plug-in still holds its two loads.
    EXPECT_EQ(read->AcceptLoad(again.FindElementByName(other->GetName())), 0);
    // TearDown closes just the fixture's document, so a second one is closed by its own test.
    again.OnCloseDocument();
}

TEST_F(DllDeviceTest, AMissingPluginIsReportedAndStopsTheLoad) {
    CDLLLoadDevice* device = PlaceDevice();
    ASSERT_NE(device, nullptr);
    CArchive base;
    // The base part comes from a real device, so the reader gets through it and first fails at the
    // unknown class name.
    device->CGLElement::Serialize(base);
    CArchive rest;
    // The missing plug-in's data, and what would follow it, cannot be told apart.
    rest << CString("TestGone") << int32_t(12345) << int32_t(-1);
    CKorvexDoc gone;
    gone.SetHost(&host);
    EXPECT_FALSE(gone.LoadFromBytes(ModelFileWithOneObject("CDLLLoadDevice", 1, Join({base.GetBuffer(), rest.GetBuffer()}))));
    std::vector<std::string> shown;
    for (const MessageBoxRecord& box : ui.MessageBoxes()) shown.push_back(box.text.str());
    ASSERT_FALSE(shown.empty());
    // Just the first message is fixed; others may follow it. The document's own load error has to
    // name the class as well.
    EXPECT_EQ(shown.front(), "The dll file TestGone could not be found.");
    EXPECT_NE(gone.GetLoadError().str().find("TestGone"), std::string::npos) << gone.GetLoadError().str();
    gone.OnCloseDocument();
}

TEST_F(DllDeviceTest, TheFirstLibraryInNameOrderMakesThePluginAndTheOtherObjectIsDeleted) {
    // The files it names without a folder are counted from the scratch folder, made current.
    std::filesystem::current_path(scratch.path());
    namespace fs = std::filesystem;
    fs::create_directory("plugins");
    // b.so is copied first, so a search that followed the order of creation would pick the wrong
    // library.
    for (const char* name : {"b.so", "a.so"}) fs::copy_file(TestDevicePath(), fs::path("plugins") / name);
    const std::string a = fs::absolute("plugins/a.so").string(), b = fs::absolute("plugins/b.so").string();
    // The test holds both libraries too, to read their counts of live objects.
    void* holdA = dlopen(a.c_str(), RTLD_NOW | RTLD_LOCAL);
    void* holdB = dlopen(b.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_TRUE(holdA && holdB) << dlerror();
    {
        // The match keeps its plug-in and library for the length of this block. At its end the
        // object is deleted, and the count of a.so goes from 1 back to 0.
        DevicePluginMatch match = FindDevicePlugin(fs::absolute("plugins").string().c_str(), "TestDevice");
        ASSERT_NE(match.plugin, nullptr);
        EXPECT_EQ(LiveObjects(holdA), 1);
        EXPECT_EQ(LiveObjects(holdB), 0);
        // A class that neither library makes gives a null plug-in, here with a folder relative to
        // the current one.
        EXPECT_EQ(FindDevicePlugin("plugins", "Other").plugin, nullptr);
        EXPECT_EQ(LiveObjects(holdB), 0);
    }
    EXPECT_EQ(LiveObjects(holdA), 0);
    dlclose(holdA);
    dlclose(holdB);
    // Freed by the search as well as by the test.
    EXPECT_EQ(dlopen(a.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr);
    EXPECT_EQ(dlopen(b.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr);
}

TEST_F(DllDeviceTest, RemovingTheDeviceDeletesThePluginFreesItsLibraryAndRemovesItsLoads) {
    // Opened ahead of the device, so that the counting function can still be called once the
    // device has let go of the library.
    void* hold = dlopen(TestDevicePath().c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(hold, nullptr) << dlerror();
    // Counts are compared with this starting value, since objects from elsewhere in the process
    // may be alive.
    const int before = LiveObjects(hold);
    CDLLLoadDevice* device = DeviceWithPlugin();
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(LiveObjects(hold), before + 1);
    CGLBox* first = NewBox(1.0f);
    CGLBox* other = NewBox(1.0f);
    ASSERT_EQ(device->AcceptLoad(first), 1);
    other->SetParent(device);
    device->GetChildList2()->AddTail(other);
    // The names are copied now because the boxes are deleted together with the device and cannot
    // be asked afterwards.
    const CString names[] = {first->GetName(), other->GetName()};
    // Without an undo history the removal deletes the device at once.
    doc.SetUndoLimit(0);
    doc.RemoveElement(device, 1);
    EXPECT_EQ(doc.FindElementByName("DLL_TestDevice_00007"), nullptr);
    for (const CString& name : names) EXPECT_EQ(doc.FindElementByName(name), nullptr) << name.str();
    EXPECT_EQ(LiveObjects(hold), before);
    dlclose(hold);
    // If other objects were alive at the start, something else may rightly keep the library
    // loaded, so the check applies just to a start from zero.
    if (before == 0) {
        EXPECT_EQ(dlopen(TestDevicePath().c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr);
    }
}

TEST_F(DllDeviceTest, TheSheetOffersThePluginsPageOnlyWithAPluginThatHasOne) {
    CDLLLoadDevice* bare = PlaceDevice();
    ASSERT_NE(bare, nullptr);
    ASSERT_EQ(bare->EditProperties(), 1);
    CGeneralDialog* sheet = bare->GetPropertySheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetTitle(), "DLL Device");
    EXPECT_FALSE(sheet->m_generalPage.IsControlEnabled(CGeneralDialogPage1::IDC_DLL_EDIT));
    // Rows count from 1, so entry 0 is a filler. The sheet shows length, height and width in that
    // order, unlike SetDimensions, which takes the width before the height.
    const char* dimensions[] = {"", "长度", "高度", "宽度"};
    for (int row = 1; row <= 3; ++row) EXPECT_EQ(sheet->m_dimensionPage.m_strDimLabel[row], dimensions[row]) << row;
    for (int c = 1; c <= 3; ++c) EXPECT_TRUE(sheet->m_colorFormPage.m_bColorShown[c]) << c;
    EXPECT_EQ(sheet->m_colorFormPage.m_strFormCheckLabel[2], "显示");
    EXPECT_EQ(sheet->m_colorFormPage.m_strFormCheckLabel[3], "显示托盘");
    bare->DestroyProperties();

    CDLLLoadDevice* device = DeviceWithPlugin();
    ASSERT_NE(device, nullptr);
    ASSERT_EQ(device->EditProperties(), 1);
    // Each device has its own sheet, and the first was destroyed above, so the pointer has to be
    // fetched again.
    sheet = device->GetPropertySheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->m_generalPage.IsControlEnabled(CGeneralDialogPage1::IDC_DLL_EDIT));
    bool opened = false;
    // The click on the button below opens the plug-in's page as a modal dialog, so its answer is
    // queued first. The flag shows that the page really came up and under the plug-in's title.
    ui.ScriptModal([&](CDialog& d) {
        opened = d.GetWindowText() == "TestDevice";
        d.UserClick(IDOK);
    });
    EXPECT_TRUE(sheet->m_generalPage.UserClick(CGeneralDialogPage1::IDC_DLL_EDIT));
    EXPECT_TRUE(opened);
    // A place typed on the sheet reaches the plug-in, so saving keeps it.
    const float before = device->GetX();
    ASSERT_TRUE(sheet->m_generalPage.UserSetText(CGeneralDialogPage1::IDC_POS_X, "3"));
    EXPECT_TRUE(sheet->PressOK());
    // The typed number is not compared directly: what matters is that the place changed and that
    // both objects hold the same one. Saving takes the plug-in's place, so a value left in the
    // device alone would be lost.
    EXPECT_NE(device->GetX(), before);
    EXPECT_FLOAT_EQ(device->GetPlugin()->GetX(), device->GetX());

    // The parameter list has no form and offers the pallets' display.
    CPtrList list;
    // The list is filled with parameter objects that the caller has to free, as is done at the
    // end.
    device->BuildParameterList(&list);
    EXPECT_EQ(FindParameter(&list, "Form"), nullptr);
    EXPECT_NE(FindParameter(&list, "PalletsVisible"), nullptr);
    DeleteParameterList(&list);
}

TEST_F(DllDeviceTest, ThePopupOffersTheLoadCommand) {
    MenuItem popup = LoadElementPopup(29);
    std::vector<UINT> ids;
    for (const MenuItem& item : popup.items) ids.push_back(item.id);
    // The whole menu is compared in order, so an entry that is added, dropped or moved fails here
    // too.
    EXPECT_EQ(ids, (std::vector<UINT>{32992, 32782, 32948, 32783, 32778, 32793, 32794, 32830, 32781, 32777}));
}

using DllDeviceViewTest = FrontViewTest;

TEST_F(DllDeviceViewTest, WithoutAPluginTheDeviceIsABoxInColourOneWithItsLoadOnTop) {
    auto* device = new CDLLLoadDevice;
    device->SetDeviceNameEx("DLL_DEVICE_00001", FALSE);
    device->SetElementNumberOnly(1);
    doc.AddElement(device, 1);
    auto* load = new CGLBox(0.0f, 0.0f, 0.0f, "BOX_00002", "", 2, 0.2f, 0.2f, 0.2f, 1.0f, 0.0f, 0.0f, nullptr);
    load->SetDocument(&doc);
    doc.AddElement(load, 1);
    // A device without a plug-in refuses AcceptLoad, so the load is tied to it by hand for the
    // drawing.
    load->SetParent(device);
    load->SetStatusValue(0);
    device->SetLoad(load);
    view.Render(1);
    // This point is on the front of the body: half its height of 0.2 and half its width of 0.5.
    // Channels are compared with each other, not with fixed values; unshaded, blue would lead red
    // by about 127 of 255.
    const auto body = ColourAt(0.2, 0.1, 0.25);
    EXPECT_GT(body[2], body[0] + 40) << "colour 1 (0.5, 0.9, 1.0)";
    EXPECT_GT(body[1], body[0] + 20);
    // The load is 0.2 high and stands on a device 0.2 high, so its middle is at 0.2 + 0.1 = 0.3,
    // and its front is at 0.1. Without the lift it would be hidden inside the body.
    const auto top = ColourAt(0.0, 0.3, 0.1);
    EXPECT_GT(top[0], top[2] + 60) << "the red load, raised by the device's height";
}

}  // namespace
