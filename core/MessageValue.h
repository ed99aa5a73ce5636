#pragma once
// A typed value of a device message: the value is held as text with a type name, so that one
// representation serves devices, property pages, parameter files and the message text form.
// A LIST value owns its items.
#include <memory>
#include <string>
#include <string_view>

#include "fw/List.h"
#include "fw/String.h"
#include "fw/Types.h"

class CArchive;
class CMessage;

class CMessageValue {
public:
    CMessageValue();
    CMessageValue(const CMessageValue&) = delete;
    CMessageValue& operator=(const CMessageValue&) = delete;
    virtual ~CMessageValue();

    // Archive record (identical in both archive layouts): mark, text, type, changed flag, item
    // count and each item's record. Item names are not part of it.
    virtual void Serialize(CArchive& ar);
    virtual void SerializeOldLayout(CArchive& ar);
    virtual void Reset();
    // The record of the complete message record: the same, each item preceded by its name.
    void SerializeWithItemNames(CArchive& ar);

    // Getters read the text whatever the type is.
    CString GetText() const { return m_strText; }
    int GetInt() const;
    double GetFloat() const;
    BOOL GetBool() const;                 // 1 only for exactly "TRUE"
    CString GetTypeName() const { return m_strType; }
    CString GetItemName() const { return m_strItemName; }
    BOOL IsChanged() const { return m_bChanged; }

    // Typed setters: type name and text; the changed flag tells whether the text changed.
    void SetInt(int value);
    void SetFloat(float value);
    void SetDouble(double value);
    void SetString(const CString& text);
    // "TRUE"/"FALSE"; the changed flag is left as it was.
    void SetBool(BOOL value);
    // Type VARIABLE; text and changed flag stay.
    void SetVariable();
    // 1 and the type set when name is one of the eight type names (exact), else 0.
    BOOL SetTypeName(const CString& name);
    void SetItemName(const CString& name) { m_strItemName = name; }

    // LIST items, in order; the value owns them.
    BOOL AddListItem(const CString& itemName, std::unique_ptr<CMessageValue> item);
    POSITION GetListHeadPosition() const { return m_items.GetHeadPosition(); }
    CMessageValue* GetNextListItem(POSITION& pos) const { return m_items.GetNext(pos); }
    int GetListItemCount() const { return m_items.GetCount(); }

    // SUBMESSAGE: the text is the message's text form (a null message, or one whose text form
    // is refused, leaves the text as it was).
    void SetSubMessage(const CMessage* message);
    // A new message read from the text; null unless the type is SUBMESSAGE.
    std::unique_ptr<CMessage> GetSubMessage() const;

    // Copies text, item name and type, and appends deep copies of the other's items; the
    // changed flag is not copied.
    void CopyFrom(const CMessageValue& other);

    // Value text of the text form: a two-character type code and the payload, in the system
    // code page. An untyped value writes an empty text. Fails (answers 0) when a part outgrows
    // its length field or the code page cannot carry it.
    BOOL ToText(CString& out) const;
    CString ToText() const;
    // Reads a value text (bytes of the system code page); 0 when the code is unknown or a LIST
    // item does not fit, with nothing read after that point.
    BOOL FromText(const CString& text) { return FromBytes(text.view()); }

    // Text-form workers that append to / read from raw bytes.
    bool AppendText(std::string& out) const;
    bool FromBytes(std::string_view text);

private:
    void SetTyped(const char* type, CString text);
    void SerializeRecord(CArchive& ar, bool withItemNames, int depth);
    bool ReadText(std::string_view text, int depth);
    void RemoveItems();

    CString m_strText;
    BOOL m_bChanged = FALSE;
    CString m_strItemName;
    CString m_strType;
    CListT<CMessageValue*> m_items{10};
    int m_nRecordMark = 1;
};
