#pragma once
// CGLIntellPointRule: for loads arriving from one previous device (or "ANY") on an event, the IF
// conditions choose the THEN or the ELSE actions. The rule owns its terms; its name is its key in
// the point's rule map.
#include "fw/List.h"
#include "fw/Object.h"
#include "fw/String.h"
#include "fw/StringMap.h"

class CGLIntellPointRuleTerm;

class CGLIntellPointRule : public CObject {
    KX_DECLARE_SERIAL(CGLIntellPointRule)
public:
    CGLIntellPointRule();
    ~CGLIntellPointRule() override;
    CGLIntellPointRule(const CGLIntellPointRule&) = delete;
    CGLIntellPointRule& operator=(const CGLIntellPointRule&) = delete;

    virtual void Init();
    // Current layout: version, method flag, method, source device, event, then the IF, THEN and
    // ELSE lists (count, terms as objects).
    void Serialize(CArchive& ar) override;
    // Files without the version header, by the rule's schema: from 2 on the method flag and
    // method; terms inline (eight fields) below schema 3, as objects at 3. Writes the schema-3 form.
    void SerializeLegacy(CArchive& ar, unsigned schema);

    void SetSourceDevice(const CString& name) { m_strSourceDevice = name; }
    void SetEvent(const CString& name) { m_strEvent = name; }
    void SetMethod(const CString& name) { m_strMethod = name; m_bUseMethod = 1; }
    CString GetSourceDeviceName() const { return m_strSourceDevice; }
    CString GetEvent() const { return m_strEvent; }
    CString GetMethod() const { return m_strMethod; }
    int GetUseMethod() const { return m_bUseMethod; }

    CObList* GetIfList() { return &m_IfList; }
    CObList* GetThenList() { return &m_ThenList; }
    CObList* GetElseList() { return &m_ElseList; }
    // Each appends a copy of the term; the caller keeps its own.
    void AddIfTerm(const CGLIntellPointRuleTerm& term) { AppendCopy(m_IfList, term); }
    void AddThenTerm(const CGLIntellPointRuleTerm& term) { AppendCopy(m_ThenList, term); }
    void AddElseTerm(const CGLIntellPointRuleTerm& term) { AppendCopy(m_ElseList, term); }

    // The source device and every term's device text become the current name of the element the
    // map holds under them.
    void RenameDevices(const CMapStringToPtr& renames);

    int m_nVersion = 1;
    int m_bUseMethod = 0;
    CString m_strMethod;
    CString m_strSourceDevice;
    CString m_strEvent;

private:
    static void AppendCopy(CObList& list, const CGLIntellPointRuleTerm& term);
    static void DeleteTerms(CObList& list);
    static void SerializeTerms(CArchive& ar, CObList& list);
    static void ReadInlineTerms(CArchive& ar, CObList& list);

    CObList m_IfList{10};
    CObList m_ThenList{10};
    CObList m_ElseList{10};
};
