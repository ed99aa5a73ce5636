#pragma once
// Test support: the element base record of the model file assembled item by item.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "fw/Archive.h"
#include "fw/String.h"

// The element base record written item by item as the table of the record gives it, for any
// version: the values are recognisable per item so that a misplaced field shows.
struct RecordValues {
    int layer = 4;
    float uniformScale = 2.5f;
    float scale[3] = {1.5f, 1.75f, 2.0f};
    std::string name = "CONV_00001";  // the bytes of the name as the file holds them
    int number = 7;
    std::string destination = "DEST";
    std::vector<uint8_t> drawingObjects;  // item 29 from version 20 on; two null references when empty
    std::vector<uint8_t> bmfObject;       // the BMF model of item 15; the null reference when empty
};

inline std::vector<uint8_t> BuildRecord(int v, const RecordValues& r, bool legacy = false) {
    CArchive ar;
    auto ints = [&](std::initializer_list<int> values) { for (int x : values) ar << int32_t(x); };
    auto floats = [&](std::initializer_list<float> values) { for (float x : values) ar << x; };
    auto nulls = [&](int n) { while (n--) ar << uint16_t(0); };
    if (legacy) {
        ar.WriteCount(0), ar.WriteCount(0), ar.WriteCount(0);  // the three child lists
        ar << CString("Version4");
        ints({0, v});
    } else {
        ints({v});                                        // 1 version
    }
    ar << CString("BC");                                  // 2 barcode
    ints({1});                                            // 3 stopped
    ints({0, 5, 0, 6, 7, 1, 1, 0, 1});                    // 4 locked .. display flag 4
    floats({0.25f, 11.0f});                               // 5 colour 1 blue, spare 7
    ar.WriteRawString(r.name);                            // 6 name
    floats({3.5f});                                       // 7 entry space
    ints({2});                                            // 8 type flag
    floats({0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 1.25f, 9.0f, 8.0f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f});  // 9
    ints({r.number, 3});                                  // 10 number, previous number
    floats({0.75f, 2.0f, 12.0f});                         // 11 colour 1 green, height, length
    ints({1, 2, 3, 0, 4, 1, r.layer});                    // 12 bank .. layer mask
    nulls(4);                                             // 13 branch next, load, load 2, next
    ints({1});                                            // 14 power
    nulls(7);                                             // 15 parent .. group
    if (r.bmfObject.empty()) nulls(1);                    //    BMF model
    else ar.Write(r.bmfObject.data(), r.bmfObject.size());
    floats({0.5f});                                       // 16 colour 1 red
    ints({1, 0, 9});                                      // 17 drawable, selected, spare 1
    ar.WriteRawString(r.destination);                     // 18 destination, name, sub-name, note
    ar.WriteRawString(r.name);
    ar << CString("SUB") << CString("NOTE");
    floats({1.5f, 10.0f, 0.0f, 0.0f, 90.0f, 20.0f, 0.0f});  // 19 width, position and rotation
    ints({0});                                            // 20 selected again
    if (legacy) {
        if (v > 7) ar.WriteCount(0), ar.WriteCount(0);   // link lists
        return ar.TakeBuffer();
    }
    if (v > 1) {
        for (int i = 0; i < 6; ++i) ar << float(i);       // 21 segment 0
        for (int i = 0; i < 12; ++i) ar << float(10 + i); // 22 segments, column by column
    }
    if (v > 2) floats({0.1f, 0.2f, 0.3f});               // 23 reference point
    if (v > 3) ar.WriteCount(0), ar.WriteCount(0);       // 24 control links
    if (v > 4) ar << CString("AREA");                     // 25 area name
    if (v > 5) ints({12});                                // 26 capacity
    if (v > 6) floats({r.uniformScale});                  // 27 uniform scale
    if (v > 7) {
        floats({0.0f, 0.0f, 0.0f});                       // 28 model size
        if (v < 20) {                                     // 29 drawing records in place
            ints({1, 0});
            floats({1.0f, 1.0f, 1.0f, 1.0f});
            ar << CString("");
            ar.WriteCount(0);
            ints({2});
        } else if (r.drawingObjects.empty()) {
            nulls(2);
        } else {
            ar.Write(r.drawingObjects.data(), r.drawingObjects.size());
        }
    }
    if (v >= 10) floats({r.scale[0], r.scale[1], r.scale[2]});  // 30 scales
    if (v > 10) nulls(2);                                 // 31 branch next 2, previous branch 2
    if (v > 11) nulls(1);                                 // 32 attributes
    if (v > 12) nulls(1);                                 // 33 3DS model
    if (v > 14) ints({0});                                // 34 view state
    if (v > 16) ints({0});                                // 35 flags
    if (v > 18) floats({0, 0, 0, 0, 0, 0});               // 36 model offset and rotation
    if (v > 20) floats({1.0f});                           // 37 alpha
    ar.WriteCount(0), ar.WriteCount(0), ar.WriteCount(0); // 38 child lists
    ar.WriteCount(0), ar.WriteCount(0);                   // 39 link lists
    return ar.TakeBuffer();
}
