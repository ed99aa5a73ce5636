#include "propsheet/FileFormatChoice.h"

#include "fw/ui/UiTypes.h"

namespace {

FileFormatDialogRunner& Runner() {
    static FileFormatDialogRunner runner = nullptr;
    return runner;
}

}  // namespace

void RegisterFileFormatDialog(FileFormatDialogRunner runner) { Runner() = runner; }

int RunFileFormatDialog(FileFormatChoice& choice) { return Runner() ? Runner()(choice) : IDCANCEL; }
