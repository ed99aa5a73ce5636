#pragma once
// COrderScheduler: reads a simulation master file and applies it to the document. For now it only
// checks that the file opens; reading and applying its sections comes with the simulation master.
#include "fw/String.h"

class CKorvexDoc;

class COrderScheduler {
public:
    explicit COrderScheduler(CKorvexDoc* doc) : m_pDocument(doc) {}
    // Loads the file for the document: 1 loaded, 0 not.
    int LoadSimulationMaster(const CString& path);

private:
    CKorvexDoc* m_pDocument;
};
