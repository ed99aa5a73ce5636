#pragma once
// Test support: a model file whose model list holds one object written by hand under a class name
// and schema, as another writer of the format stores it.
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/doc/KorvexDoc.h"
#include "fw/Archive.h"

// The file of an empty model (built-in defaults) with its model list replaced by the one object:
// the new-class tag, the schema, the class name, then the object's record.
inline std::vector<uint8_t> ModelFileWithOneObject(const char* className, uint16_t schema,
                                                   const std::vector<uint8_t>& record) {
    CKorvexDoc empty;
    std::vector<uint8_t> file = empty.SaveToBytes();
    file.resize(file.size() - 2);  // the empty model list: its count, last in the file
    CArchive list;
    list.WriteCount(1);
    const uint16_t length = uint16_t(std::strlen(className));
    list << uint16_t(0xFFFF) << schema << length;
    list.Write(className, length);
    list.Write(record.data(), record.size());
    const std::vector<uint8_t>& tail = list.GetBuffer();
    file.insert(file.end(), tail.begin(), tail.end());
    return file;
}

// The schema that a file gives the class: the one of its first new-class tag; -1 without one.
inline int ClassSchemaInFile(const std::vector<uint8_t>& file, const char* className) {
    const size_t length = std::strlen(className);
    for (size_t i = 0; i + 6 + length <= file.size(); ++i) {
        if (file[i] != 0xFF || file[i + 1] != 0xFF) continue;
        if (size_t(file[i + 4] | file[i + 5] << 8) != length) continue;
        if (std::memcmp(&file[i + 6], className, length) == 0) return file[i + 2] | file[i + 3] << 8;
    }
    return -1;
}
