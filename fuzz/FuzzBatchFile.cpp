// Batch files: any file reads or is refused with its message; a file that reads files every
// record under one of its keys.
#include "fuzz/FuzzSupport.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"
#include "logic/BatchFileReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    CHeadlessUiHost ui;
    ScopedUiHost scoped(ui);
    const int keyField = data[0] % 4;
    const std::string path = fuzz::WriteScratchFile("fuzz.csv", data + 1, size - 1);
    CBatchFileReader reader;
    if (!reader.ReadFile(CString(path.c_str()), keyField)) {
        FUZZ_CHECK(reader.GetRecordCount() == 0);
        return 0;
    }
    size_t filed = 0;
    for (const CString& key : reader.GetKeys()) filed += reader.GetRecords(key).size();
    FUZZ_CHECK(filed == size_t(reader.GetRecordCount()));
    return 0;
}
