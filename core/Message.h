#pragma once
// The message that devices exchange: six header strings, named typed parameters, report
// variables with their report conditions, a repeat timer and named attached objects. It is
// stored in model files (archive form) and travels over sockets as a length-prefixed text.
//
// Ownership: a message belongs to whoever holds it; delivery hands it over as a
// std::unique_ptr<CMessage>, and a sender that still needs it afterwards sends Copy(). The
// message owns its parameter values, its own report variables, its conditions and the objects
// attached with AttachObject.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/MessageReportCondition.h"
#include "core/MessageValue.h"
#include "fw/List.h"
#include "fw/Object.h"
#include "fw/String.h"
#include "fw/StringMap.h"
#include "fw/Types.h"

class CArchive;
class CGLElement;

class CMessage : public CObject {
    KX_DECLARE_SERIAL(CMessage)
public:
    // Schema of the fuller record (item names, every variable's conditions) that earlier saves
    // of this program wrote; read only, the record written is the schema-2 one.
    static constexpr unsigned kCompleteRecordSchema = 3;

    // What FillValuesFrom asks of a device: write its current value of the named variable, with
    // its type, into the value object; answer 0 (leaving the value alone) for an unknown name.
    using ValueLookup = std::function<BOOL(const CString& name, CMessageValue& value)>;

    CMessage();
    CMessage(const CMessage&) = delete;
    CMessage& operator=(const CMessage&) = delete;
    ~CMessage() override;

    // A new message that is CopyFrom of this one.
    std::unique_ptr<CMessage> Copy() const;

    // Archive record: the complete record when storing; when loading, the record of the schema
    // that was written (older schemas in the layout the archive's version-header flag names).
    void Serialize(CArchive& ar) override;

    virtual void Init();
    // A new message read from the SUBMESSAGE parameter's text, or null.
    virtual std::unique_ptr<CMessage> GetSubMessage(const CString& name) const;
    // The parameter's value (still owned by the message) or null.
    virtual CMessageValue* GetValueObject(const CString& name) const;
    virtual BOOL AddListItem(const CString& listName, const CString& itemName, std::unique_ptr<CMessageValue> item);
    virtual void SetValueObject(const CString& name, std::unique_ptr<CMessageValue> value);
    virtual CString GetSender() const { return m_strSender; }
    virtual CString GetDestination() const { return m_strDestination; }
    virtual CString GetCommand() const { return m_strCommand; }
    virtual CString GetReportEventName() const { return m_strReportEvent; }
    virtual CString GetUpdateEventName() const { return m_strUpdateEvent; }
    virtual CString GetGateway() const { return m_strGateway; }

    // Text form. The text is the bytes that travel: the system code page, every length counting
    // those bytes. Readers answer 0 when the frame or a block does not read completely (what was
    // read stays); ToText refuses (answers 0 / an empty text) when a part outgrows its length
    // field or the code page cannot carry a text.
    virtual BOOL ParseParameterText(const CString& text);
    virtual BOOL ParseConditionText(const CString& text);
    virtual BOOL FromText(const CString& text);
    virtual CString ConditionsToText() const;
    virtual CString ParametersToText() const;
    virtual CString ToText() const;
    BOOL ToText(CString& out) const;
    // FromText over bytes held elsewhere (a receive buffer).
    BOOL FromBytes(std::string_view text);
    // Appends the text form to raw bytes; false when refused.
    bool AppendText(std::string& out) const;

    virtual int GetParameterCount() const { return m_mapParameters.GetCount(); }
    virtual int GetConditionCount() const { return m_nConditionCount; }
    virtual BOOL RemoveParameter(const CString& name);

    // Report conditions added in code; the forms with a value answer 1, the copying form 0.
    virtual BOOL AddReportCondition(const CMessageReportCondition& condition);
    virtual BOOL AddReportConditionBool(const CString& variable, const CString& op, BOOL value);
    virtual BOOL AddReportCondition(const CString& variable, const CString& op, int value);
    virtual BOOL AddReportCondition(const CString& variable, const CString& op, float value);
    virtual BOOL AddReportCondition(const CString& variable, const CString& op, const CString& value);
    virtual BOOL AddReportCondition(const CString& variable, const CString& op, double value);

    virtual void SetCommand(const CString& text) { m_strCommand = text; }
    virtual void SetDestination(const CString& text) { m_strDestination = text; }
    virtual void SetSender(const CString& text) { m_strSender = text; }
    virtual void SetGateway(const CString& text) { m_strGateway = text; }

    // Typed getters read the value text whatever its type; a missing parameter gives 0, 0.0,
    // FALSE or "".
    virtual double GetFloat(const CString& name) const;
    virtual int GetInt(const CString& name) const;
    virtual BOOL GetBool(const CString& name) const;
    virtual CString GetString(const CString& name) const;

    virtual void SetFloat(const CString& name, float value);
    // Always a new, empty VARIABLE value in place of any value of that name.
    virtual void SetVariable(const CString& name);
    virtual void SetString(const CString& name, const CString& text);
    virtual void SetBool(const CString& name, BOOL value);
    virtual void SetInt(const CString& name, int value);
    virtual void SetReportEventName(const CString& text) { m_strReportEvent = text; }
    virtual BOOL ReservedTextOperation(const CString&, int) { return FALSE; }

    // Iteration over conditions (each once, with its variable name; one iteration at a time)
    // and over parameters.
    virtual POSITION GetStartConditionPosition();
    virtual POSITION GetStartParameterPosition() const { return m_mapParameters.GetStartPosition(); }
    virtual void GetNextParameter(POSITION& pos, CString& name, CMessageValue*& value) const;
    virtual void GetNextCondition(POSITION& pos, CString& variable, CMessageReportCondition*& condition);
    virtual void SetUpdateEventName(const CString& text) { m_strUpdateEvent = text; }
    virtual CString GetReportEventName(const CString&) const { return m_strReportEvent; }
    virtual CString GetUpdateEventName(const CString&) const { return m_strUpdateEvent; }
    virtual void SerializeOldLayout(CArchive& ar);

    // Copies counter, headers, parameters, report variables and conditions onto this message
    // (without emptying it first); not the attached objects, the repeat timer or the condition
    // state.
    CMessage& CopyFrom(const CMessage& source);
    // A SUBMESSAGE parameter holding the message's text form (empty for a null message).
    void SetSubMessage(const CString& name, const CMessage* message);

    // Refreshes every report variable from the device.
    BOOL FillValuesFrom(const ValueLookup& getValueByName);
    // The same from an element, through CGLElement::GetValueByName.
    BOOL FillValuesFrom(CGLElement& element);
    // Evaluates every condition: allMet tells whether all hold, report whether this is the
    // first evaluation or the combined result flipped; stores allMet as BOOL "ConditionValue".
    void EvaluateReportConditions(BOOL& allMet, BOOL& report);

    POSITION GetStartReportVariablePosition() const { return m_mapReportVariables.GetStartPosition(); }
    void GetNextReportVariable(POSITION& pos, CString& name, CMessageValue*& value) const;
    CMessageValue* GetReportVariable(const CString& name) const;
    // Number of conditions actually held (GetConditionCount counts those ever added).
    int CountConditions() const;

    // Repeat timer of timer messages.
    void SetRepeatInterval(float seconds) { m_fRepeatInterval = seconds; }
    float GetRepeatInterval() const { return m_fRepeatInterval; }
    void ResetRepeatElapsed() { m_fRepeatElapsed = 0.0f; }
    void AddRepeatElapsed(float seconds) { m_fRepeatElapsed += seconds; }
    float GetRepeatElapsed() const { return m_fRepeatElapsed; }
    bool IsRepeatDue() const { return !(m_fRepeatElapsed < m_fRepeatInterval); }

    // Named attached objects, neither copied nor stored. SetNamedObject attaches an object that
    // stays its owner's (a load of the model); AttachObject hands the object to the message,
    // which deletes it with itself or when the name is attached again.
    void SetNamedObject(const CString& name, CObject* object);
    void AttachObject(const CString& name, std::unique_ptr<CObject> object);
    CObject* GetNamedObject(const CString& name) const;

    int GetConditionState() const { return m_nConditionState; }

private:
    using ConditionList = CListT<CMessageReportCondition*>;
    struct NamedObject {
        CObject* object = nullptr;
        bool owned = false;
    };

    void DeleteIfUnheld(const CString& name, CMessageValue* value);
    CMessageValue* ParameterForSetting(const CString& name);
    void StoreParameter(const CString& name, std::unique_ptr<CMessageValue> value);
    void PutReportVariable(const CString& name, CMessageValue* value);
    ConditionList& ListFor(const CString& variable);
    void AppendCondition(const CString& variable, CMessageReportCondition* condition);
    BOOL AddConditionWithValue(const CString& variable, const CString& op, const CMessageValue& value);
    template <class F>
    BOOL AddConditionSetBy(const CString& variable, const CString& op, F&& set);
    void DeleteConditionList(ConditionList* list);
    void DropNamedObject(const CString& name);
    // Every condition with its variable name, in the order of the condition iteration.
    template <class F>
    void ForEachCondition(F&& f) const {
        ForEachMapEntry(m_mapConditions, [&](const CString& variable, ConditionList* list) {
            for (CMessageReportCondition* condition : *list) f(variable, *condition);
        });
    }

    bool AppendParameters(std::string& out) const;
    bool AppendConditions(std::string& out) const;
    bool ReadParameters(std::string_view block);
    bool ReadConditions(std::string_view block);

    void StoreRecord(CArchive& ar, bool withMark, bool complete);
    void LoadRecord(CArchive& ar, bool withMark, bool complete);
    void LoadConditionsAndVariables(CArchive& ar, bool complete);
    CMessageReportCondition* ReadHeldCondition(CArchive& ar);
    void KeepUnheldPending();

    friend void ReadMessagePointer(CArchive& ar, std::unique_ptr<CMessage>& message);

    int m_nConditionState = 0;
    int m_nReserved = 0;
    int m_nRecordMark = 1;
    int m_nArchivedReserve = 0;
    float m_fRepeatElapsed = 0.0f;
    float m_fRepeatInterval = 0.0f;
    int m_nConditionCount = 0;
    ConditionList m_listPendingConditions{10};
    CString m_strPendingVariable;
    POSITION m_posAfterPending = nullptr;
    CString m_strGateway;
    CString m_strSender;
    CString m_strDestination;
    CString m_strCommand;
    CString m_strReportEvent;
    CString m_strUpdateEvent;
    CMapStringT<CMessageValue*> m_mapParameters{10};
    CMapStringT<CMessageValue*> m_mapReportVariables{10};
    CMapStringT<ConditionList*> m_mapConditions{10};
    CMapStringT<NamedObject> m_mapObjects{10};
    // Conditions read from an older record that belong to no variable's list: kept (and
    // deleted) here so that the archive's references to them stay valid.
    ConditionList m_listUnlistedConditions{10};
    // Set once ReadMessagePointer has handed this message to an owner.
    bool m_bHandedOut = false;
};

// Reads a message reference from an archive (class CMessage required) for a device that keeps
// the message. A reference to a message already handed to another owner is refused
// (CArchiveException), so that no message is owned twice.
void ReadMessagePointer(CArchive& ar, std::unique_ptr<CMessage>& message);
