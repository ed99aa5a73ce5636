#pragma once
// Array parameter properties: a base name and an item count, each item addressed by the base name
// followed by its 1-based number ("Color1", "Color2", ...). A name that starts with the base name
// addresses the item its numeric rest names (the base name alone, or a rest that is not a number,
// addresses item 0); an index outside 0 .. count - 1 is answered as an unknown parameter.
#include "core/GLElementParamProperty.h"

class CGLElementParamPropertyArray : public CGLElementParamProperty {
public:
    CGLElementParamPropertyArray(const CString& baseName, ParamGetter<int> countGetter)
        : m_strBaseName(baseName), m_count(std::move(countGetter)) {}

    CString GetName() const override { return m_strBaseName; }
    // The items' texts joined with ", ".
    CString GetValueText(CGLElement* element, int unitCode) const override;
    int GetValueToMessage(CGLElement* element, const CString& name, CMessageValue& value) const override;
    int SetValueFromMessage(CGLElement* element, const CString& name, CMessageValue& value) const override;
    // Arrays are not read from texts.
    int SetValueFromText(CGLElement*, const CString&, const CString&) const override { return 0; }

    // The count getter's answer (0 when none is bound).
    virtual int GetItemCount(CGLElement* element) const;
    // Base name + "%d" of index + 1.
    virtual CString GetItemName(int index) const;
    virtual CString GetItemText(CGLElement* element, int index) const = 0;
    virtual int GetItemToMessage(CGLElement* element, int index, const CString& name, CMessageValue& value) const = 0;
    virtual int SetItemFromMessage(CGLElement* element, int index, const CString& name, CMessageValue& value) const = 0;

    // The item index the name addresses, or -1 when the name does not start with the base name.
    int ItemIndexOf(const CString& name) const;
    // True when the name is one of the item names for the element's current count.
    bool AnswersItemName(CGLElement* element, const CString& name) const;

private:
    // The addressed index when it is within the element's item count, else -1.
    int CheckedItemIndex(CGLElement* element, const CString& name) const;

    CString m_strBaseName;
    ParamGetter<int> m_count;
};

// How the items of one kind are written as text and moved in and out of message values.
struct ParamStringItems {
    using Type = CString;
    static CString Text(const CString& v) { return v; }
    static void ToMessage(const CString& v, CMessageValue& value);
    static CString FromMessage(const CMessageValue& value);
};
struct ParamIntItems {
    using Type = int;
    static CString Text(int v);
    static void ToMessage(int v, CMessageValue& value);
    static int FromMessage(const CMessageValue& value);
};
struct ParamBoolItems {
    using Type = int;
    static CString Text(int v);
    static void ToMessage(int v, CMessageValue& value);
    static int FromMessage(const CMessageValue& value);
};
struct ParamFloatItems {
    using Type = float;
    static CString Text(float v);  // "%f", no conversion
    static void ToMessage(float v, CMessageValue& value);
    static float FromMessage(const CMessageValue& value);
};

// The plain array kinds share one shape: an item getter and an item setter of one type.
template <class Items>
class CGLElementParamTypedArray : public CGLElementParamPropertyArray {
public:
    using T = typename Items::Type;
    CGLElementParamTypedArray(const CString& baseName, ParamGetter<int> countGetter, ParamItemGetter<T> getter,
                              ParamItemSetter<T> setter)
        : CGLElementParamPropertyArray(baseName, std::move(countGetter)), m_get(std::move(getter)),
          m_set(std::move(setter)) {}

    BOOL HasSetter() const override { return m_set ? TRUE : FALSE; }
    BOOL HasGetter() const override { return m_get ? TRUE : FALSE; }
    // An item without a getter reads as the type's empty value.
    CString GetItemText(CGLElement* element, int index) const override {
        return Items::Text(m_get ? m_get(*element, index) : T{});
    }
    int GetItemToMessage(CGLElement* element, int index, const CString&, CMessageValue& value) const override {
        if (!m_get) return 0;
        Items::ToMessage(m_get(*element, index), value);
        return 1;
    }
    int SetItemFromMessage(CGLElement* element, int index, const CString&, CMessageValue& value) const override {
        if (!m_set) return 0;
        m_set(*element, index, Items::FromMessage(value));
        return 1;
    }

private:
    ParamItemGetter<T> m_get;
    ParamItemSetter<T> m_set;
};

class CGLElementParamStringArrayProperty : public CGLElementParamTypedArray<ParamStringItems> {
public:
    using CGLElementParamTypedArray::CGLElementParamTypedArray;
};
class CGLElementParamintArrayProperty : public CGLElementParamTypedArray<ParamIntItems> {
public:
    using CGLElementParamTypedArray::CGLElementParamTypedArray;
};
class CGLElementParamBoolArrayProperty : public CGLElementParamTypedArray<ParamBoolItems> {
public:
    using CGLElementParamTypedArray::CGLElementParamTypedArray;
};
class CGLElementParamfloatArrayProperty : public CGLElementParamTypedArray<ParamFloatItems> {
public:
    using CGLElementParamTypedArray::CGLElementParamTypedArray;
};

// A group of member arrays sharing one count: item i is item i of every member.
class CGLElementParamPropertyGroupArray : public CGLElementParamPropertyArray {
public:
    using CGLElementParamPropertyArray::CGLElementParamPropertyArray;
    ~CGLElementParamPropertyGroupArray() override;

    BOOL HasSetter() const override { return FALSE; }
    BOOL HasGetter() const override { return FALSE; }
    CString GetItemText(CGLElement* element, int index) const override;
    // Offered to the member arrays in order; the first that takes it answers.
    int GetValueToMessage(CGLElement* element, const CString& name, CMessageValue& value) const override;
    int SetValueFromMessage(CGLElement* element, const CString& name, CMessageValue& value) const override;
    int GetItemToMessage(CGLElement* element, int index, const CString& name, CMessageValue& value) const override;
    int SetItemFromMessage(CGLElement* element, int index, const CString& name, CMessageValue& value) const override;

    CPtrList* GetMembers() { return &m_members; }
    const CPtrList& GetMembers() const { return m_members; }

private:
    CPtrList m_members{10};
};
