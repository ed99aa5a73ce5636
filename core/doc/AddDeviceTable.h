#pragma once
// The add-device commands: one row per command id that puts a new device, load or shape into the
// model, and the registry through which the classes that are built say how they are created.
//
// Placement kinds:
//   Class      the command arms the document with the row's runtime class and prefix; the next
//              left click in a view creates the element through CreateElementOfClass (default
//              constructor, position, name, number, document, current floor, AfterCreate once).
//   Operation  the command arms the document with a creation operation; the click runs the
//              standard creation steps with the factory registered for the row.
//   Immediate  the command creates at once: 33019 and 33078 at the first view's target point
//              (with their stagger offsets) through a registered factory, every other row
//              relative to the current element through a registered command.
//
// When a row is enabled (its menu item and tool-bar button, and whether running it does
// anything):
//   - a Class row, when its class is registered as a runtime class that creates elements by name
//     (KX_IMPLEMENT_SERIAL / KX_IMPLEMENT_DYNCREATE of a CGLElement class). A class therefore needs
//     no line of its own here.
//   - an Operation or Immediate row, when a factory or command is registered for its id; an
//     immediate command registered with a condition only while the condition holds for the
//     document (its selection, say).
// Every other row stays in the menus and on the tool bar, disabled, and running it does nothing.
//
// Registration, one statement at namespace scope in the class's own source file (the libraries
// are linked whole, so the object is constructed at start-up):
//
//   // An operation row (or the view-centre rows 33019, 33078): the positional constructor with the
//   // row's extra argument and first settings; null creates nothing.
//   static const AddDeviceOperation kAddMergeRight(33020, [](const AddDevicePlacement& p) -> CGLElement* {
//       return new CGLMergeConveyer(p.x, p.y, p.z, p.name, p.number, p.document, 1);
//   });
//
//   // A class without a positional constructor:
//   static const AddDeviceOperation kAddMover(32960, [](const AddDevicePlacement& p) {
//       return PlaceNewDevice(new CGLPositionMover, p);
//   });
//
//   // An immediate row relative to the current element: the whole command.
//   static const AddDeviceImmediateCommand kAddBox(32782, [](CKorvexDoc& doc) { ... });
//
// The objects undo their registration when they are destroyed (a test may register a factory for
// the time of one test; the registration it covered then serves again).
#include <cstddef>
#include <functional>

#include "fw/String.h"
#include "fw/Types.h"

class CGLElement;
class CKorvexDoc;
struct CRuntimeClass;

enum class AddDeviceKind { Class, Operation, Immediate };

struct AddDeviceRow {
    UINT id;
    const char* text;        // menu text and tool tip
    const char* className;   // the class created (immediate rows may create a second one instead)
    const char* className2;  // empty unless the row creates one of two classes
    const char* prefix;      // name prefix handed to MakeUniqueName
    const char* prefix2;     // the second class's prefix, or empty
    AddDeviceKind kind;
    int menu;                // 0 the devices' context menus only, 1 the device menu, 2 special devices
    int popup;               // the device menu's pop-up (AddDeviceMenuPopups), -1 for none
};

// Every row, in command id order.
const AddDeviceRow* GetAddDeviceRows(size_t& count);
// The row of a command id, or null.
const AddDeviceRow* FindAddDeviceRow(UINT id);
// The pop-ups of the device menu, by AddDeviceRow::popup, and their count.
const char* const* GetAddDeviceMenuPopups(size_t& count);
// The device tool bar's buttons (0 a separator).
const UINT* GetAddDeviceToolBar(size_t& count);
// Command ids 33320 and 33664 share one handler: the id whose handler serves this one.
UINT GetAddDeviceHandlerId(UINT id);
// The immediate rows that create at the first view's target point (33019, 33078) rather than
// relative to the current element.
bool IsViewCentreAddDevice(UINT id);

// Where and under which name a creation operation makes its element.
struct AddDevicePlacement {
    CKorvexDoc* document;
    float x, y, z;
    CString name;
    int number;
};
using AddDeviceFactory = std::function<CGLElement*(const AddDevicePlacement&)>;
// For a class without a positional constructor: gives the new element the placement's position,
// name, number and document, as a positional constructor does, and answers it.
CGLElement* PlaceNewDevice(CGLElement* element, const AddDevicePlacement& placement);
// Runs after the standard creation steps of an operation row (the element is in the model and its
// creation recorded): further work the placement of that class brings with it.
using AddDeviceFinishFn = std::function<void(CKorvexDoc&, CGLElement*)>;
// Runs at the click of an operation row before the name is taken: false creates nothing (and
// takes no number); it may ask the user and change the model first (one device of a kind per
// model).
using AddDevicePrepareFn = std::function<bool(CKorvexDoc&)>;
using AddDeviceCommandFn = std::function<void(CKorvexDoc&)>;
// Whether an immediate command can do anything for the document as it stands.
using AddDeviceConditionFn = std::function<bool(CKorvexDoc&)>;

class AddDeviceOperation {
public:
    AddDeviceOperation(UINT id, AddDeviceFactory factory);
    AddDeviceOperation(UINT id, AddDeviceFactory factory, AddDeviceFinishFn finish);
    AddDeviceOperation(UINT id, AddDevicePrepareFn prepare, AddDeviceFactory factory, AddDeviceFinishFn finish);
    ~AddDeviceOperation();
    AddDeviceOperation(const AddDeviceOperation&) = delete;
    AddDeviceOperation& operator=(const AddDeviceOperation&) = delete;

private:
    UINT m_nId;
};

class AddDeviceImmediateCommand {
public:
    AddDeviceImmediateCommand(UINT id, AddDeviceCommandFn command);
    // A row enabled only while the condition holds for the document.
    AddDeviceImmediateCommand(UINT id, AddDeviceCommandFn command, AddDeviceConditionFn condition);
    ~AddDeviceImmediateCommand();
    AddDeviceImmediateCommand(const AddDeviceImmediateCommand&) = delete;
    AddDeviceImmediateCommand& operator=(const AddDeviceImmediateCommand&) = delete;

private:
    UINT m_nId;
};

// The factory registered for a row, or null.
const AddDeviceFactory* FindAddDeviceFactory(UINT id);
// The step registered to run before an operation row's creation, or null.
const AddDevicePrepareFn* FindAddDevicePrepare(UINT id);
// The step registered to follow an operation row's creation, or null.
const AddDeviceFinishFn* FindAddDeviceFinish(UINT id);
// The command registered for an immediate row, or null.
const AddDeviceCommandFn* FindAddDeviceCommand(UINT id);
// The runtime class a Class row creates: registered by name and an element class that can be
// created; null otherwise.
const CRuntimeClass* GetAddDeviceClass(const AddDeviceRow& row);
// Whether the row is enabled (see above) whatever the document holds.
bool IsAddDeviceRowEnabled(const AddDeviceRow& row);
// The same for the document as it stands: an immediate command's condition is asked too.
bool IsAddDeviceRowEnabled(const AddDeviceRow& row, CKorvexDoc* document);
