// The work recorder's replay: bytes 0-1 give the length of the time log (".dat"), whose text
// follows; the rest is the device data file (".wrk"). The recorder replays both into a buffer
// area, every event due at once; the model must still save.
#include <algorithm>
#include <string>

#include "core/ElementRoutines.h"
#include "core/doc/KorvexDoc.h"
#include "devices/buffers/GLKarioki.h"
#include "devices/general/GLWorkRecorder.h"
#include "fuzz/FuzzSupport.h"
#include "fw/Archive.h"
#include "fw/DateTime.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const size_t logLength = std::min<size_t>(data[0] | data[1] << 8, size - 2);
    fuzz::WriteScratchFile("replay.dat", data + 2, logLength);
    fuzz::WriteScratchFile("replay.wrk", data + 2 + logLength, size - 2 - logLength);
    CHeadlessUiHost ui;
    ScopedUiHost scoped(ui);
    ui.SetKeyHeld(UiKey::Control, true);  // devices keep their built-in defaults
    CKorvexDoc doc;
    doc.SetStartDateTime(COleDateTime(2004, 9, 7, 0, 0, 0));
    doc.ResetClock();
    auto* area = new CGLKarioki(0, 0, 0, "KARIOKI_00001", 1, &doc);
    doc.AddElement(area, TRUE);
    auto* player = static_cast<CGLWorkRecorder*>(
        CreateElementOfClass(RUNTIME_CLASS(CGLWorkRecorder), 0, 0, 0, "WORK_RECORDER_00002", 2, &doc));
    doc.AddElement(player, TRUE);
    doc.SetRunningNumber(2);
    player->SetNextDevice(area);
    player->SetPlaybackFileName("replay.dat");
    player->SetReplayDataFileName("replay.wrk");
    if (player->SetMode(CGLWorkRecorder::MODE_REPLAYING)) {
        // Every event is due at the end of the day.
        doc.SetStartDateTime(COleDateTime(2004, 9, 7, 23, 59, 59));
        doc.ResetClock();
        for (int i = 0; i < 256 && player->GetMode() == CGLWorkRecorder::MODE_REPLAYING; ++i)
            player->UpdateStep(0.1f, FALSE, nullptr);
        player->SetMode(CGLWorkRecorder::MODE_STOPPED);
    }
    try {
        doc.SaveToBytes();
    } catch (const CArchiveException&) {
    }
    doc.OnCloseDocument();
    return 0;
}
