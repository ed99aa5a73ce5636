#pragma once
// CMachineProcess: one processing step of a customer processing machine: the parts (and how many
// of each) the machine must receive before it works, the parts it gives out, and how long the step
// takes. The machine keeps a list of them, counts the arriving parts in the current one and saves
// them with its own data.
#include "fw/List.h"
#include "fw/Object.h"
#include "fw/String.h"

// One part of a process: its name, how many are required, how many have arrived so far and the
// movement per second of an arriving part as it moves into the machine. Owned by its list.
struct MachinePartEntry {
    CString name;
    int requiredCount = 0;
    int currentCount = 0;
    float xRate = 0;
    float yRate = 0;
    float zRate = 0;
};

class CMachineProcess : public CObject {
    KX_DECLARE_SERIAL(CMachineProcess)
public:
    static constexpr int kLayoutVersion = 3;

    CMachineProcess() = default;
    ~CMachineProcess() override;
    CMachineProcess(const CMachineProcess&) = delete;
    CMachineProcess& operator=(const CMachineProcess&) = delete;

    // Version (3), the process number, the input entries and the output entries (each list as its
    // count, then the entries), then the processing time. An entry is its name and required count;
    // from version 2 on the current count and the x and z rates, from version 3 on the y rate.
    // Loading appends the entries to the lists.
    void Serialize(CArchive& ar) override;

    // The first input entry of that name; else the last input entry; null only for no inputs.
    MachinePartEntry* FindPartByName(const CString& name);
    // Every input entry's current count to 0.
    void ClearPartCounts();
    // The outputs are the inputs: as many entries, and each input has an output of the same name
    // and required count.
    bool IsSameInAndOut() const;

    // Deletes every input and output entry.
    void ClearParts();
    // Appends a new entry (current count 0, rates 0) to the input or output list.
    MachinePartEntry* AddInputPart(const CString& name, int requiredCount);
    MachinePartEntry* AddOutputPart(const CString& name, int requiredCount);

    int m_nProcessNumber = 1;
    CPtrList m_listInput{10};   // MachinePartEntry, owned
    CPtrList m_listOutput{10};  // MachinePartEntry, owned
    float m_fProcessingTime = 10.0f;
    int m_nDataVersion = kLayoutVersion;
};
