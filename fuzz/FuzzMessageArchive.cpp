// The device message record of model files and element streams: the complete record (first byte
// even) or the older layout (odd). A record that reads stores bytes (with the block of what the
// record leaves out) that read to a message storing as many bytes (its entries perhaps in another
// order).
#include "core/Message.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/MessageCompare.h"
#include "fw/Archive.h"
#include "fw/CodePage.h"
#include "fw/RecordExtras.h"

namespace {

void Read(CMessage& message, CArchive& ar, bool complete) {
    if (complete) message.Serialize(ar);
    else message.SerializeOldLayout(ar);
}

bool Store(CMessage& message, bool complete, std::vector<uint8_t>& bytes) {
    try {
        CArchive out;
        fw::RecordExtrasBlock extras(out);
        if (complete) message.Serialize(out);
        else message.SerializeOldLayout(out);
        extras.Write();
        bytes = out.TakeBuffer();
        return true;
    } catch (const CArchiveException&) {
        return false;  // a text the code page cannot carry is refused
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const bool complete = (data[0] & 1) == 0;
    CMessage message;
    try {
        CArchive in(data + 1, size - 1);
        Read(message, in, complete);
    } catch (const CArchiveException&) {
        return 0;
    } catch (const fw::CodePageError&) {
        return 0;  // a text the code page cannot read (the model loader reports it as a file error)
    }
    std::vector<uint8_t> stored;
    if (!Store(message, complete, stored)) return 0;
    CMessage back;
    try {
        CArchive in(stored);
        fw::RecordExtrasBlock extras(in);
        Read(back, in, complete);
        extras.Read();
        FUZZ_CHECK(in.IsAtEnd());
        extras.Apply();
    } catch (const CArchiveException& e) {
        fuzz::Fail(e.what(), __FILE__, __LINE__);
    }
    std::vector<uint8_t> again;
    FUZZ_CHECK(Store(back, complete, again));
    FUZZ_CHECK(again.size() == stored.size());
    FUZZ_CHECK(fuzz::SameMessage(message, back));
    return 0;
}
