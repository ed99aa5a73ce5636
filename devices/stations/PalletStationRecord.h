#pragma once
// The record parts the palletizing and depalletizing stations write alike: the choice of the
// layout, the sections as objects, and the head of both layouts (version, speed, sections, the
// station's count and counter).
#include <functional>

#include "core/GLElement.h"
#include "fw/Archive.h"

class CGLInputSection;
class CGLOutputSection;

// A section as an object of the record (null when the object read is not of the type).
template <class T>
void RecordSection(CArchive& ar, T*& section) {
    if (ar.IsStoring()) {
        ar.WriteObject(section);
        return;
    }
    CObject* read = ar.ReadObject(RUNTIME_CLASS(CGLElement));
    section = DynamicDownCast<T>(read);
}

// The fields of the head, in record order.
struct PalletStationHead {
    int& version;
    float& speed;
    CGLInputSection*& input;
    CGLOutputSection*& output;
    int& count;
    int& counter;
};

// The station's record: with the current layout the element's record, then current(ar) (a read
// record gives the station its document); else legacy(ar).
void SerializePalletStation(CGLElement& station, CArchive& ar, const std::function<void(CArchive&)>& current,
                            const std::function<void(CArchive&)>& legacy);
// The head of the current layout: the version (written as currentVersion), the speed, the two
// sections, the form (read only from versions below formBefore), the count and the counter.
// Answers the version of the record.
int SerializePalletStationHead(CArchive& ar, const PalletStationHead& head, int currentVersion, int formBefore,
                               int& form);
// The head of the older layout: the speed, the two sections, a 0, the count and the counter. A
// read starts the station afresh (Init) with the archive's document; schema, when asked, gets the
// object schema before anything is read.
void SerializeLegacyPalletStationHead(CArchive& ar, CGLElement& station, const PalletStationHead& head,
                                      unsigned* schema = nullptr);
