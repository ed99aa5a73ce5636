#pragma once
// The variable store of instruction-list scripts: named entries with a value text, a type code and
// an optional attached object (owned). The document keeps one store for the "%" variables of all
// its workers and writes it into the model file.
#include "fw/List.h"
#include "core/doc/DocumentData.h"
#include "fw/Object.h"
#include "fw/String.h"

class CKorvexDoc;

// One variable: name, type code, value text and attached object (owned by the store).
class CVarnameToTypeAndValue : public CObject {
    KX_DECLARE_SERIAL(CVarnameToTypeAndValue)
public:
    CVarnameToTypeAndValue() = default;
    // Name, value text, attached object (null allowed); the type code is not stored.
    void Serialize(CArchive& ar) override;

    CString m_strName;
    int m_nType = 0;
    CString m_strValue;
    CObject* m_pObject = nullptr;
};

class CParametersOfILM : public CDocumentData {
    KX_DECLARE_SERIAL(CParametersOfILM)
public:
    CParametersOfILM() = default;
    ~CParametersOfILM() override { Clear(); }
    CParametersOfILM(const CParametersOfILM&) = delete;
    CParametersOfILM& operator=(const CParametersOfILM&) = delete;

    // The entry list as an object list (count, then each entry polymorphically).
    void Serialize(CArchive& ar) override;

    virtual void FreeObject(CObject* object) { delete object; }
    // Frees every entry's object and deletes every entry.
    void Clear();
    void SetDocument(CKorvexDoc* doc) override { m_pDoc = doc; }
    // A reset run starts without the variables of the run before.
    void OnModelReset() override { Clear(); }
    CKorvexDoc* GetDocument() const { return m_pDoc; }
    CListT<CVarnameToTypeAndValue*>& GetVariables() { return m_listVariables; }

private:
    CListT<CVarnameToTypeAndValue*> m_listVariables{10};
    CKorvexDoc* m_pDoc = nullptr;
};
