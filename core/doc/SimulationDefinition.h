#pragma once
// Simulation definition files: one XML file that sets up a planned run (settings, data files and
// the orders handed to the devices). The reader belongs to the order data above the document and
// registers itself here; the document reads a file through it (the external control server asks
// for that by path) and command 33647 first asks for the file.
#include "fw/String.h"
#include "fw/Types.h"

class CCommandTable;
class CKorvexDoc;

enum : UINT { ID_READ_SIMULATION_DEFINITION = 33647 };

// Reads the file into the document: TRUE when everything was read.
using SimulationDefinitionReader = BOOL (*)(CKorvexDoc& doc, const CString& path);
// Each answers the reader given before (null when none).
SimulationDefinitionReader SetSimulationDefinitionReader(SimulationDefinitionReader reader);
SimulationDefinitionReader GetSimulationDefinitionReader();

// Command 33647 in the document's command table (only when a reader is registered): the open
// dialog of the simulation master file, then the document reads the chosen file. A cancelled
// dialog changes nothing.
void AddSimulationDefinitionCommand(CKorvexDoc& doc, CCommandTable& table);
void ReadChosenSimulationDefinition(CKorvexDoc& doc);
