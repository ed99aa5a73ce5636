#pragma once
// The crane flow: a stacker crane with two stored pallets and two queued retrievals (PALLET_A to
// its exit conveyor, PALLET_B to its output in/out section), both lines ending at one part sink,
// and a pallet source (one pallet every 60 s) whose conveyor feeds the crane's input in/out
// section. The example model examples/crane-flow.emu is this model saved.
#include <cstdint>
#include <memory>
#include <vector>

class CGLConveyer;
class CGLCrane;
class CGLIOSection2;
class CGLPallet;
class CGLPalletSource;
class CGLPartSink;
class CKorvexDoc;
class CMessage;

// A crane work message of the type for a pallet at a target cell.
std::unique_ptr<CMessage> CraneWorkMessage(int type, const char* pallet, int bank = 0, int bay = 0, int level = 0);

// The crane flows' parts, each numbered with the next running number: a 2 m conveyor at 0.5 m/s;
// an in/out section of that direction, 0.3 m high, attached to the crane; a pallet source making
// one pallet every 60 s at (4.3, 0, 0.3); a part sink; a pallet of that name in the document.
// The crane of that name, number 1, added first (it is stepped before its sections), its racks laid out.
void AddCraneFlowCrane(CKorvexDoc& doc, CGLCrane* crane, int& number, const char* name);
CGLConveyer* AddCraneFlowConveyor(CKorvexDoc& doc, int& number, float x, float z, float height);
CGLIOSection2* AddCraneFlowSection(CKorvexDoc& doc, CGLCrane* crane, int& number, int direction);
CGLPalletSource* AddCraneFlowSource(CKorvexDoc& doc, int& number);
CGLPartSink* AddCraneFlowSink(CKorvexDoc& doc, int& number, float x, float z);
CGLPallet* AddCraneFlowPallet(CKorvexDoc& doc, int& number, const char* name);

// The input line: a pallet source -> 2 m conveyor at 0.5 m/s -> the crane's input in/out section at
// its (1.3, 0, 0.8); the section.
CGLIOSection2* AddCraneFlowInputLine(CKorvexDoc& doc, CGLCrane* crane, int& number);

// Builds the model into an empty document (built-in defaults, whatever the settings files say).
void BuildCraneFlowModel(CKorvexDoc& doc);
// The model as saved bytes.
std::vector<uint8_t> CraneFlowModelBytes();
