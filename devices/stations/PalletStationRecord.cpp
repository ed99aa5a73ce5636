// Record parts of the palletizing and depalletizing stations.
#include "devices/stations/PalletStationRecord.h"

#include <cstdint>

#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/sections/GLInputSection.h"
#include "devices/conveyors/sections/GLOutputSection.h"
#include "devices/loads/RecordLayout.h"
#include "fw/ArchiveReads.h"

// Reads and writes the parts of a station's record that the palletizing and depalletizing stations
// share, in the current or the older layout. SerializePalletStation picks the layout and runs the
// matching callback, from which a station can call the head function of that layout. Reads and
// writes must keep the same field order, since nothing in the record names a field.
void SerializePalletStation(CGLElement& station, CArchive& ar, const std::function<void(CArchive&)>& current,
                            const std::function<void(CArchive&)>& legacy) {
    station.WakeUp();
    if (!UsesCurrentRecordLayout(ar)) {
        legacy(ar);
        return;
    }
    station.CGLElement::Serialize(ar);
    current(ar);
    if (!ar.IsStoring())
        if (CKorvexDoc* doc = RecordDocument(ar)) station.SetDocument(doc);
}

int SerializePalletStationHead(CArchive& ar, const PalletStationHead& head, int currentVersion, int formBefore,
                               int& form) {
    if (ar.IsStoring()) {
        // Storing also raises the station's own version field to the current one.
        head.version = currentVersion;
        ar << int32_t(head.version) << head.speed;
        ar.WriteObject(head.input);
        ar.WriteObject(head.output);
        ar << int32_t(head.count) << int32_t(head.counter);
        return currentVersion;
    }
    const int v = ReadRecordInt(ar);
    head.version = v;
    head.speed = ReadRecordFloat(ar);
    RecordSection(ar, head.input);
    RecordSection(ar, head.output);
    // The form sits between the sections and the count, so it must be read here for the later
    // fields to line up; from newer versions `form` keeps its value.
    if (v < formBefore) form = ReadRecordInt(ar);
    head.count = ReadRecordInt(ar);
    head.counter = ReadRecordInt(ar);
    return v;
}

void SerializeLegacyPalletStationHead(CArchive& ar, CGLElement& station, const PalletStationHead& head,
                                      unsigned* schema) {
    if (ar.IsStoring()) {
        ar << head.speed;
        ar.WriteObject(head.input);
        ar.WriteObject(head.output);
        ar << int32_t(0) << int32_t(head.count) << int32_t(head.counter);
        return;
    }
    // Init comes before the reads, so it cannot overwrite the values they restore.
    station.Init();
    if (CKorvexDoc* doc = RecordDocument(ar)) station.SetDocument(doc);
    if (schema) *schema = ar.GetObjectSchema();
    head.speed = ReadRecordFloat(ar);
    RecordSection(ar, head.input);
    RecordSection(ar, head.output);
    // Steps over the 0 that the store branch writes between the sections and the count.
    ReadRecordInt(ar);
    head.count = ReadRecordInt(ar);
    head.counter = ReadRecordInt(ar);
}
