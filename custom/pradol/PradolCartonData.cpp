/*
 * Reads or writes the product part of a carton record, with the caller choosing through a member
 * pointer which count fills the last slot.
 */
#include "custom/pradol/PradolCartonData.h"

#include <cstdint>

#include "fw/Archive.h"

int ExchangeCartonRecord(CArchive& ar, int version, PradolCartonData& carton, int PradolCartonData::*last) {
    if (ar.IsStoring()) {
        // This order is the file format and must match the read below; the counts go out as 32-bit
        // integers whatever the size of int.
        ar << int32_t(version) << carton.code << carton.name << int32_t(carton.count) << int32_t(carton.perPallet)
           << int32_t(carton.*last);
        return version;
    }
    int32_t stored, count, perPallet, lastCount;
    ar >> stored >> carton.code >> carton.name >> count >> perPallet >> lastCount;
    carton.count = count;
    carton.perPallet = perPallet;
    carton.*last = lastCount;
    return stored;
}
