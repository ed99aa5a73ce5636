// The chute's record in a model file: the conveyor's part, then the chute's own fields (version,
// load limit, drawing form, pending count) under class schema 2, as other writers of the format
// store it; chutes this program saved before they had their own part (schema 1) still open.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "common/HostProgram.h"
#include "common/ModelFileFixture.h"
#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/sorters/GLShootConveyer.h"
#include "fw/Archive.h"

namespace {

// The conveyor's part of the record (element base and the conveyor's own fields) of a 3 m
// conveyor at 0.6 m/s, written by the straight conveyor itself.
std::vector<uint8_t> ConveyorPart() {
    CGLConveyer conveyor;
    conveyor.SetDeviceNameEx("SHOOT_00001", FALSE);
    conveyor.SetLength(3.0f);
    conveyor.SetSpeed(0.6f);
    CArchive ar;
    conveyor.Serialize(ar);
    return ar.GetBuffer();
}

CGLShootConveyer* OnlyChute(CKorvexDoc& doc) {
    CObList chutes;
    doc.GetElementsOfClass(RUNTIME_CLASS(CGLShootConveyer), chutes);
    return chutes.GetCount() == 1 ? static_cast<CGLShootConveyer*>(chutes.GetHead()) : nullptr;
}

}  // namespace

TEST(GLShootConveyer, ChuteRecordsOfSchemaTwoAndOneOpenAndRun) {
    ScratchDir dir;
    struct Case {
        uint16_t schema;
        std::vector<int32_t> own;  // the chute's fields after the conveyor's
        int limit, form, pending;
    };
    const Case cases[] = {
        {2, {3, 7, 1, 4}, 7, 1, 4},  // the current version
        {2, {2, 5, 1}, 5, 1, 0},     // version 2: no pending count
        {2, {1, 6}, 6, 0, 0},        // version 1: the load limit only
        {1, {}, 10, 0, 0},           // saved here before: nothing of the chute's own
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "schema " << c.schema << ", " << c.own.size() << " own fields");
        CArchive record;
        const std::vector<uint8_t> conveyor = ConveyorPart();
        record.Write(conveyor.data(), conveyor.size());
        for (int32_t v : c.own) record << v;
        const std::vector<uint8_t> file = ModelFileWithOneObject("CGLShootConveyer", c.schema, record.GetBuffer());
        CKorvexDoc doc;
        ASSERT_TRUE(doc.LoadFromBytes(file)) << doc.GetLoadError().c_str();
        CGLShootConveyer* chute = OnlyChute(doc);
        ASSERT_NE(chute, nullptr);
        EXPECT_FLOAT_EQ(chute->GetLength(), 3.0f);
        EXPECT_EQ(chute->GetBoxLimit(), c.limit);
        EXPECT_EQ(chute->GetForm(), c.form);
        EXPECT_EQ(chute->GetPendingCount(), c.pending);
        // Written again: class schema 2 and the current version of the chute's fields, last in the file.
        const std::vector<uint8_t> saved = doc.SaveToBytes();
        EXPECT_EQ(ClassSchemaInFile(saved, "CGLShootConveyer"), 2);
        CArchive tail;
        for (int32_t v : {CGLShootConveyer::kRecordVersion, c.limit, c.form, c.pending}) tail << v;
        ASSERT_GE(saved.size(), 16u);
        EXPECT_EQ(std::vector<uint8_t>(saved.end() - 16, saved.end()), tail.GetBuffer());
        doc.OnCloseDocument();

        const std::string path = dir.file("chute.emu");
        ASSERT_TRUE(fw::WriteFileBytes(path, file));
        int status = -1;
        RunHostProgram(dir, path + " --step 0.1 --seconds 10", status);
        EXPECT_EQ(status, 0);
    }
}
