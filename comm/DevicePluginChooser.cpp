#include "comm/DevicePluginChooser.h"

#include "fw/ui/UiTypes.h"

namespace {

DevicePluginChooser& Chooser() {
    static DevicePluginChooser chooser = nullptr;
    return chooser;
}

}  // namespace

void RegisterDevicePluginChooser(DevicePluginChooser chooser) { Chooser() = chooser; }

int ChooseDevicePluginClass(CString& className) { return Chooser() ? Chooser()(className) : IDCANCEL; }
