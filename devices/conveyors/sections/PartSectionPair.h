#pragma once
// PartSectionPair: one input pair of a processing machine, the name of a part and the name of the
// in/out section through which parts of that kind arrive. The machine keeps its pairs, in order, in
// a PartSectionPairList, which owns them.
#include <list>
#include <memory>

#include "fw/String.h"

struct PartSectionPair {
    CString strPart;
    CString strSection;
};

using PartSectionPairList = std::list<std::unique_ptr<PartSectionPair>>;
