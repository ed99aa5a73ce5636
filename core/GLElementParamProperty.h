#pragma once
// Parameter properties: small named descriptors that read and write one parameter of any element
// of a class through the element's accessor operations. A property holds no value and no element;
// the element is passed at each use, so one list of properties serves every element of a class.
//
// Accessors are bound from member-function pointers of CGLElement or of a class derived from it
// (virtual accessors reach the device's override). An empty accessor is detectable and makes the
// property answer as "not bound".
#include <concepts>
#include <cstddef>
#include <functional>

#include "fw/List.h"
#include "fw/Object.h"
#include "fw/String.h"
#include "fw/Types.h"

class CGLElement;
class CMessageValue;

// ---- Accessor references -------------------------------------------------------------------------

// A getter: R (T::*)() of an element class T.
template <class R>
class ParamGetter {
public:
    ParamGetter() = default;
    ParamGetter(std::nullptr_t) {}
    template <class T>
        requires std::derived_from<T, CGLElement>
    ParamGetter(R (T::*getter)()) {
        if (getter) m_fn = [getter](CGLElement& e) { return (static_cast<T&>(e).*getter)(); };
    }
    // A getter that does not change the element: R (T::*)() const.
    template <class T>
        requires std::derived_from<T, CGLElement>
    ParamGetter(R (T::*getter)() const) {
        if (getter) m_fn = [getter](CGLElement& e) { return (static_cast<const T&>(e).*getter)(); };
    }
    explicit operator bool() const { return static_cast<bool>(m_fn); }
    R operator()(CGLElement& e) const { return m_fn(e); }

private:
    std::function<R(CGLElement&)> m_fn;
};

// A setter: void (T::*)(V), or for texts also void (T::*)(const CString&).
template <class V>
class ParamSetter {
public:
    ParamSetter() = default;
    ParamSetter(std::nullptr_t) {}
    template <class T>
        requires std::derived_from<T, CGLElement>
    ParamSetter(void (T::*setter)(V)) {
        if (setter) m_fn = [setter](CGLElement& e, const V& v) { (static_cast<T&>(e).*setter)(v); };
    }
    template <class T>
        requires std::derived_from<T, CGLElement>
    ParamSetter(void (T::*setter)(const V&)) {
        if (setter) m_fn = [setter](CGLElement& e, const V& v) { (static_cast<T&>(e).*setter)(v); };
    }
    explicit operator bool() const { return static_cast<bool>(m_fn); }
    void operator()(CGLElement& e, const V& v) const { m_fn(e, v); }

private:
    std::function<void(CGLElement&, const V&)> m_fn;
};

// An item getter: R (T::*)(int index).
template <class R>
class ParamItemGetter {
public:
    ParamItemGetter() = default;
    ParamItemGetter(std::nullptr_t) {}
    template <class T>
        requires std::derived_from<T, CGLElement>
    ParamItemGetter(R (T::*getter)(int)) {
        if (getter) m_fn = [getter](CGLElement& e, int i) { return (static_cast<T&>(e).*getter)(i); };
    }
    explicit operator bool() const { return static_cast<bool>(m_fn); }
    R operator()(CGLElement& e, int index) const { return m_fn(e, index); }

private:
    std::function<R(CGLElement&, int)> m_fn;
};

// An item setter: void (T::*)(int index, V).
template <class V>
class ParamItemSetter {
public:
    ParamItemSetter() = default;
    ParamItemSetter(std::nullptr_t) {}
    template <class T>
        requires std::derived_from<T, CGLElement>
    ParamItemSetter(void (T::*setter)(int, V)) {
        if (setter) m_fn = [setter](CGLElement& e, int i, const V& v) { (static_cast<T&>(e).*setter)(i, v); };
    }
    explicit operator bool() const { return static_cast<bool>(m_fn); }
    void operator()(CGLElement& e, int index, const V& v) const { m_fn(e, index, v); }

private:
    std::function<void(CGLElement&, int, const V&)> m_fn;
};

// ---- Unit kinds ----------------------------------------------------------------------------------
enum ParamUnitKind : int { UNIT_KIND_NONE = 0, UNIT_KIND_SPEED = 1, UNIT_KIND_LENGTH = 2, UNIT_KIND_TIME = 3 };

// ---- The property classes ------------------------------------------------------------------------

class CGLElementParamProperty : public CObject {
public:
    CGLElementParamProperty() = default;
    ~CGLElementParamProperty() override = default;
    CGLElementParamProperty(const CGLElementParamProperty&) = delete;
    CGLElementParamProperty& operator=(const CGLElementParamProperty&) = delete;

    virtual BOOL IsGroup() const { return FALSE; }
    virtual int GetUnitKind() const { return UNIT_KIND_NONE; }
    virtual CString GetName() const = 0;
    // The value as text in the display unit the code selects for the property's kind; -1 keeps
    // internal units.
    virtual CString GetValueText(CGLElement* element, int unitCode) const = 0;
    // When the name is this property's and a getter is bound: the element's value into the
    // message value (with its message type), 1. Otherwise 0 and the value is left alone.
    virtual int GetValueToMessage(CGLElement* element, const CString& name, CMessageValue& value) const = 0;
    // When the name is this property's and a setter is bound: the element's value set from the
    // message value, 1. Otherwise 0.
    virtual int SetValueFromMessage(CGLElement* element, const CString& name, CMessageValue& value) const = 0;
    virtual BOOL HasSetter() const = 0;
    virtual BOOL HasGetter() const = 0;
    // Sets the value from a text in the unit named by unitText; 0 when no setter is bound.
    virtual int SetValueFromText(CGLElement* element, const CString& text, const CString& unitText) const = 0;
};

// 1 at the first member property for which f answers non-zero, 0 when none does.
template <class F>
int OfferToMembers(const CPtrList& members, F&& f) {
    for (void* p : members)
        if (f(static_cast<CGLElementParamProperty*>(p))) return 1;
    return 0;
}

// The texts f gives for the member properties, joined with ", ".
template <class F>
CString JoinMemberTexts(const CPtrList& members, F&& f) {
    CString text;
    bool first = true;
    for (void* p : members) {
        if (!first) text += ", ";
        first = false;
        text += f(static_cast<CGLElementParamProperty*>(p));
    }
    return text;
}

// A named group of member properties (owned).
class CGLElementParamPropertyGroup : public CGLElementParamProperty {
public:
    explicit CGLElementParamPropertyGroup(const CString& name) : m_strName(name) {}
    ~CGLElementParamPropertyGroup() override;

    BOOL IsGroup() const override { return TRUE; }
    CString GetName() const override { return m_strName; }
    CString GetValueText(CGLElement* element, int unitCode) const override;
    int GetValueToMessage(CGLElement* element, const CString& name, CMessageValue& value) const override;
    int SetValueFromMessage(CGLElement* element, const CString& name, CMessageValue& value) const override;
    BOOL HasSetter() const override { return FALSE; }
    BOOL HasGetter() const override { return FALSE; }
    int SetValueFromText(CGLElement*, const CString&, const CString&) const override { return 0; }

    CPtrList* GetMembers() { return &m_members; }
    const CPtrList& GetMembers() const { return m_members; }

private:
    CString m_strName;
    CPtrList m_members{10};
};

// Shared part of the single-valued properties: the name, the accessors, and the moves between the
// element and texts or message values; a kind says how its value is written and read.
template <class Value>
class CGLElementParamAccessorProperty : public CGLElementParamProperty {
public:
    CGLElementParamAccessorProperty(const CString& name, ParamGetter<Value> getter, ParamSetter<Value> setter)
        : m_strName(name), m_get(std::move(getter)), m_set(std::move(setter)) {}

    CString GetName() const override { return m_strName; }
    // Without a getter the value reads as 0, FALSE or the empty text.
    CString GetValueText(CGLElement* element, int unitCode) const override {
        return ToText(m_get ? m_get(*element) : Value{}, unitCode);
    }
    int GetValueToMessage(CGLElement* element, const CString& name, CMessageValue& value) const override {
        if (name != m_strName || !m_get) return 0;
        ToMessage(m_get(*element), value);
        return 1;
    }
    int SetValueFromMessage(CGLElement* element, const CString& name, CMessageValue& value) const override {
        if (name != m_strName || !m_set) return 0;
        m_set(*element, FromMessage(value));
        return 1;
    }
    BOOL HasSetter() const override { return m_set ? TRUE : FALSE; }
    BOOL HasGetter() const override { return m_get ? TRUE : FALSE; }
    int SetValueFromText(CGLElement* element, const CString& text, const CString& unitText) const override {
        if (!m_set) return 0;
        m_set(*element, FromText(text, unitText));
        return 1;
    }

protected:
    virtual CString ToText(const Value& v, int unitCode) const = 0;
    virtual Value FromText(const CString& text, const CString& unitText) const = 0;
    virtual void ToMessage(const Value& v, CMessageValue& value) const = 0;
    virtual Value FromMessage(const CMessageValue& value) const = 0;

private:
    CString m_strName;
    ParamGetter<Value> m_get;
    ParamSetter<Value> m_set;
};

// Text as it is; travels as STRING.
class CGLElementParamStringProperty : public CGLElementParamAccessorProperty<CString> {
public:
    using CGLElementParamAccessorProperty::CGLElementParamAccessorProperty;

protected:
    CString ToText(const CString& v, int) const override { return v; }
    CString FromText(const CString& text, const CString&) const override { return text; }
    void ToMessage(const CString& v, CMessageValue& value) const override;
    CString FromMessage(const CMessageValue& value) const override;
};

// "%d"; read with atoi; travels as INTEGER with the raw value.
class CGLElementParamintProperty : public CGLElementParamAccessorProperty<int> {
public:
    using CGLElementParamAccessorProperty::CGLElementParamAccessorProperty;

protected:
    CString ToText(const int& v, int unitCode) const override;
    int FromText(const CString& text, const CString& unitText) const override;
    void ToMessage(const int& v, CMessageValue& value) const override;
    int FromMessage(const CMessageValue& value) const override;
};

// A layer bit mask: texts are 8 characters '1'/'0', layers 7 down to 0.
class CGLElementParamLayerProperty : public CGLElementParamintProperty {
public:
    using CGLElementParamintProperty::CGLElementParamintProperty;

protected:
    CString ToText(const int& v, int unitCode) const override;
    int FromText(const CString& text, const CString& unitText) const override;
};

// A floor index, 0-based inside and counted from 1 in texts (a text is read back as written).
class CGLElementParamFloorProperty : public CGLElementParamintProperty {
public:
    using CGLElementParamintProperty::CGLElementParamintProperty;

protected:
    CString ToText(const int& v, int unitCode) const override;
    // Takes the 1 off again; a text below 1 reads as the first floor.
    int FromText(const CString& text, const CString& unitText) const override;
};

// "TRUE"/"FALSE"; travels as BOOL.
class CGLElementParamBoolProperty : public CGLElementParamAccessorProperty<int> {
public:
    using CGLElementParamAccessorProperty::CGLElementParamAccessorProperty;

protected:
    CString ToText(const int& v, int unitCode) const override;
    int FromText(const CString& text, const CString& unitText) const override;
    void ToMessage(const int& v, CMessageValue& value) const override;
    int FromMessage(const CMessageValue& value) const override;
};

// A float in internal units, shown in the display unit of its kind (the subclasses name it);
// travels as FLOAT in internal units.
class CGLElementParamfloatProperty : public CGLElementParamAccessorProperty<float> {
public:
    using CGLElementParamAccessorProperty::CGLElementParamAccessorProperty;

protected:
    CString ToText(const float& v, int unitCode) const override;
    float FromText(const CString& text, const CString& unitText) const override;
    void ToMessage(const float& v, CMessageValue& value) const override;
    float FromMessage(const CMessageValue& value) const override;
};

class CGLElementParamLengthProperty : public CGLElementParamfloatProperty {
public:
    using CGLElementParamfloatProperty::CGLElementParamfloatProperty;
    int GetUnitKind() const override { return UNIT_KIND_LENGTH; }
};

class CGLElementParamSpeedProperty : public CGLElementParamfloatProperty {
public:
    using CGLElementParamfloatProperty::CGLElementParamfloatProperty;
    int GetUnitKind() const override { return UNIT_KIND_SPEED; }
};

class CGLElementParamTimeProperty : public CGLElementParamfloatProperty {
public:
    using CGLElementParamfloatProperty::CGLElementParamfloatProperty;
    int GetUnitKind() const override { return UNIT_KIND_TIME; }
};

// A plain number (no display unit).
class CGLElementParamScaleProperty : public CGLElementParamfloatProperty {
public:
    using CGLElementParamfloatProperty::CGLElementParamfloatProperty;
};

// "%f", no rounding or conversion; travels as DOUBLE.
class CGLElementParamDoubleProperty : public CGLElementParamAccessorProperty<double> {
public:
    using CGLElementParamAccessorProperty::CGLElementParamAccessorProperty;

protected:
    CString ToText(const double& v, int unitCode) const override;
    double FromText(const CString& text, const CString& unitText) const override;
    void ToMessage(const double& v, CMessageValue& value) const override;
    double FromMessage(const CMessageValue& value) const override;
};

// ---- Text helpers shared by the property classes --------------------------------------------------

// A float in internal units shown in the display unit of a kind: six significant digits, then the
// unit code's conversion (-1 or an unknown code: none), written with "%g".
CString FormatParamFloat(float value, int unitKind, int unitCode);
// A text in the unit named by unitText read back into internal units (an unknown name: none).
float ParseParamFloat(const CString& text, int unitKind, const CString& unitText);
// "TRUE"/"true" 1, "FALSE"/"false" 0, otherwise atoi(text) != 0.
BOOL ParseParamBool(const CString& text);
// The last 8 characters of the 32-layer text of the mask.
CString FormatLayerMask(int mask);
// Read from the last character backwards: character i adds 2^i when it is '1'.
int ParseLayerMask(const CString& text);
