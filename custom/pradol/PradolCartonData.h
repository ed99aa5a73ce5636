#pragma once
// The product and order data of one carton, as the carton element (CPradolBox) and its light
// record (CPradolDummyBox) both hold it: the product's code and name, the pieces in the carton, how
// many cartons go on a pallet and in a cage, the pieces of a full case, and the order texts that
// picking stamps on it. "UNKNOWN" stands for a text never set.
#include "fw/String.h"

class CArchive;

struct PradolCartonData {
    CString code = "UNKNOWN";
    CString name = "UNKNOWN";
    int count = 0;
    int perPallet = 1;
    int perCage = 1;
    int perCase = 1;
    CString batchNo = "UNKNOWN";
    CString areaCode = "UNKNOWN";
    CString trackCode = "UNKNOWN";
    CString storeCode = "UNKNOWN";
    CString denNo = "UNKNOWN";
};

// What a copy of a carton or of its record takes over: code, name, count, per-pallet and per-case
// (never the per-cage count).
inline void CopyPradolProduct(const PradolCartonData& from, PradolCartonData& to) {
    to.code = from.code;
    to.name = from.name;
    to.count = from.count;
    to.perPallet = from.perPallet;
    to.perCase = from.perCase;
}

// The product part of both carton records: int version, code, name, then the pieces, the cartons
// a pallet takes and `last` (the carton keeps the per-cage count there, its light record the
// per-case count), each an int. Answers the version written or read.
int ExchangeCartonRecord(CArchive& ar, int version, PradolCartonData& carton, int PradolCartonData::*last);
