// The program's own string-table texts, present in every program from start-up on.
#include "fw/ui/StringTable.h"

namespace {

const StringTableEntry kProgramStrings[] = {
#include "text/ProgramStrings.inc"
};

const StringTableRegistrar kRegisterProgramStrings(kProgramStrings, sizeof(kProgramStrings) / sizeof(kProgramStrings[0]));

} // namespace
