#pragma once
// CBatchDeviceNextInf: the outcome of one branch of a batch device's rule: whether and where the
// load goes on ("AddBox") or is deleted ("DeleteBox"), how it is marked, and the colour the
// device takes.
#include "fw/Object.h"
#include "fw/String.h"
#include "fw/Types.h"

class CGLElement;

class CBatchDeviceNextInf : public CObject {
    KX_DECLARE_SERIAL(CBatchDeviceNextInf)
public:
    CBatchDeviceNextInf() { Init(); }
    CBatchDeviceNextInf(const CBatchDeviceNextInf& other) : CObject() { Copy(other); }
    CBatchDeviceNextInf& operator=(const CBatchDeviceNextInf& other) {
        if (this != &other) Copy(other);
        return *this;
    }

    virtual void Init();
    // Every field but the version.
    virtual void Copy(const CBatchDeviceNextInf& other);
    // Forgets a deleted element: the fixed next device and the hand-on flag; TRUE when the flag
    // was set.
    virtual BOOL RemoveReference(CObject* element);
    void Serialize(CArchive& ar) override;

    CString m_strPolicy;
    int m_bNextDevice = 0;
    CString m_strMode;
    CGLElement* m_pDevice = nullptr;
    CString m_strAction;
    int m_bSetBarcode = 0;
    CString m_strBarcode;
    int m_bSetDestination = 0;
    CString m_strDestination;
    float m_fRed = 0.0f, m_fGreen = 0.0f, m_fBlue = 0.0f;
    int m_bSetColor = 0;
    int m_nVersion = 1;
};
