#pragma once
// What the socket devices share: their drawing, two stacked pyramids whose colours tell the state
// of the two channels, the naming of a device made by its creation operation, and their
// properties dialog.
#include "fw/String.h"

class CGLElement;

// The socket devices' size (0.2 each way), colour 1 (0.2, 0.6, 0.7: a channel down) and colour 2
// (0.8, 0.8, 0.2: a channel up).
void InitSocketDeviceLooks(CGLElement& device);

// Two triangular pyramids of circumradius l (the element's length) at the current origin, the
// lower one from height 0 and the upper one from height l, each in colour 2 while its channel is
// up and colour 1 otherwise, with the selection tint; solid as a triangle strip, else as lines.
void DrawSocketDevicePyramids(CGLElement& device, bool lowerUp, bool upperUp, int solid);

// A socket device just made from source by its class's creation operation: counted with the
// class's own counter and named "MESSAGE_DEVICE_" + five digits. Several socket classes count
// from the same start, so a name already taken in the source's document is replaced by the
// document's next unique name of that prefix.
void NameSocketDeviceInstance(CGLElement* source, CGLElement* device, const char* className);

class CMessageDeviceDialog;

// The link settings a socket device shows in its dialog.
struct SocketDialogValues {
    CString deviceType;
    CString serverName;
    int sendPort = 0;
    int receivePort = 0;
    int autoConnect = 0;
    int withCR = 0;
};

// Fills the dialog with the device's name, visible flag and layers and the values.
void FillSocketDialog(CMessageDeviceDialog& dialog, CGLElement& device, const SocketDialogValues& values);
// The values as the dialog holds them.
SocketDialogValues ReadSocketDialog(const CMessageDeviceDialog& dialog);

// After OK of the socket device dialog: the visible flag and the layers are taken, and a changed
// name is checked. Another element with that name: "Name conflict. New name will not be
// accepted." is shown, the old name stays and the answer is false (the caller opens the dialog
// again). Otherwise the new name is taken (one undo step) and announced; true.
bool TakeSocketDialogNameAndLayers(CGLElement& device, CMessageDeviceDialog& dialog);
