/*
 * Holds the one registered reader function and runs it for a document, either for a path the
 * caller gives or for one picked in a dialog. The menu command exists just when a reader was
 * registered before the table was built.
 */
#include "core/doc/SimulationDefinition.h"

#include "core/doc/KorvexDoc.h"
#include "core/doc/XmlHelpers.h"
#include "core/undo/UndoManager.h"
#include "fw/ui/CommandTable.h"

namespace {
SimulationDefinitionReader& Reader() {
    // A function-local static is set up on first use, so another file's static initialiser can
    // register a reader in whatever order they run.
    static SimulationDefinitionReader reader = nullptr;
    return reader;
}
}  // namespace

SimulationDefinitionReader SetSimulationDefinitionReader(SimulationDefinitionReader reader) {
    SimulationDefinitionReader previous = Reader();
    Reader() = reader;
    return previous;
}

SimulationDefinitionReader GetSimulationDefinitionReader() { return Reader(); }

BOOL CKorvexDoc::ReadSimulationDefinition(CString path) {
    const SimulationDefinitionReader reader = GetSimulationDefinitionReader();
    // Without a reader the answer is FALSE, yet the undo history is still cleared.
    const BOOL read = reader ? reader(*this, path) : FALSE;
    // Whatever was read, the edits before it can no longer be undone.
    if (CUndoManager* undo = GetUndoManager()) undo->ClearHistory();
    return read;
}

void ReadChosenSimulationDefinition(CKorvexDoc& doc) {
    const CString path = ChooseSimulationMasterFile();
    if (path.IsEmpty()) return;
    doc.ReadSimulationDefinition(path);
}

void AddSimulationDefinitionCommand(CKorvexDoc& doc, CCommandTable& table) {
    if (!GetSimulationDefinitionReader()) return;
    CKorvexDoc* d = &doc;
    table.Add(ID_READ_SIMULATION_DEFINITION, "读取模拟定义文件...", [d] { ReadChosenSimulationDefinition(*d); })
        .toolTip = "读取模拟定义文件";
}
