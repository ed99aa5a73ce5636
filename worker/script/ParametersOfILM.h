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
    // Name, value text, attached object (null allowed); the type code is not stored: an entry read
    // with an object has type 4, any other type 1.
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

    // The value group: a name that begins with "%" goes to the document-wide store when the store
    // belongs to a worker of a document; any other name (and every name of a store without a
    // document) is looked up in the store's own list. A name without an entry reads as "".
    virtual CString GetValue(const CString& name);
    virtual CString GetString(const CString& name) { return GetValue(name); }
    // 1 only for the exact text "TRUE".
    virtual int GetBool(const CString& name);
    // atoi / atof of the value text.
    virtual int GetInt(const CString& name);
    virtual float GetFloat(const CString& name);
    virtual void SetString(const CString& name, const CString& text) { SetValue(name, text, 1); }
    virtual void SetBool(const CString& name, int value) { SetValue(name, value ? "TRUE" : "FALSE", 0); }
    virtual void SetInt(const CString& name, int value);
    virtual void SetFloat(const CString& name, float value);
    // An existing entry takes the text and type (its object stays); otherwise a new entry at the tail.
    virtual void SetValue(const CString& name, const CString& text, int type);
    // The object group works on the store's own list, "%" names included.
    virtual CObject* GetObject(const CString& name);
    virtual void SetObject(const CString& name, CObject* object);
    // Frees an attached object (null: nothing).
    virtual void FreeObject(CObject* object);
    virtual void GetNames(CStringList& names);
    virtual int IsObject(const CString& name);
    // Frees every entry's object and deletes every entry.
    void Clear();
    void SetDocument(CKorvexDoc* doc) override { m_pDoc = doc; }
    // A reset run starts without the variables of the run before.
    void OnModelReset() override { Clear(); }
    CKorvexDoc* GetDocument() const { return m_pDoc; }
    CListT<CVarnameToTypeAndValue*>& GetVariables() { return m_listVariables; }

private:
    CVarnameToTypeAndValue* Find(const CString& name);
    // The document-wide store that answers a "%" name, or null when this store answers it.
    CParametersOfILM* ScopeFor(const CString& name);

    CListT<CVarnameToTypeAndValue*> m_listVariables{10};
    CKorvexDoc* m_pDoc = nullptr;
};
