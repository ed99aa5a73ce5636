// Batch files: any file reads or is refused with its message; a file that reads files every
// record that has the key field under one of its keys, and the others under none.
#include "fuzz/FuzzSupport.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"
#include "logic/batch/BatchFileReader.h"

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
    // Every record has the first record's number of fields: all have the key field, or none.
    const bool keyed = !reader.GetKeys().IsEmpty();
    FUZZ_CHECK(filed == (keyed ? size_t(reader.GetRecordCount()) : 0u));
    return 0;
}
