#pragma once
// CBatchFileReader: the contents of a batch file, one record (array of texts) per line, grouped
// under the text of a key field with the keys in order of first appearance.
// Least form: holds the keys in order; reading files is added with the batch devices.
#include "fw/Array.h"
#include "fw/Object.h"

class CBatchFileReader : public CObject {
    KX_DECLARE_SERIAL(CBatchFileReader)
public:
    CBatchFileReader() = default;
    void Clear() { m_Keys.RemoveAll(); }
    void AddKey(const CString& key) { m_Keys.Add(key); }
    const CStringArray& GetKeys() const { return m_Keys; }
    // Version 3, the record list (count), the key field.
    void Serialize(CArchive& ar) override;

private:
    CStringArray m_Keys;
    int m_nKeyField = 0;
};
