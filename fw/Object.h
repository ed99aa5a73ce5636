#pragma once
// Root object class and runtime class records: class name, schema (with the versionable flag),
// factory and base class; IsKindOf and creation by class name.
#include <cstdint>

class CArchive;
class CObject;

// Schema flag: the class reads older schemas of itself (CArchive::GetObjectSchema tells which).
constexpr unsigned VERSIONABLE_SCHEMA = 0x80000000u;

struct CRuntimeClass {
    const char* m_lpszClassName;
    int m_nObjectSize;
    unsigned m_wSchema;                 // 0xFFFF for classes that are not serialisable
    CObject* (*m_pfnCreateObject)();    // null for classes that cannot be created dynamically
    const CRuntimeClass* m_pBaseClass;

    CObject* CreateObject() const;
    bool IsDerivedFrom(const CRuntimeClass* base) const;
    bool IsSerializable() const { return (m_wSchema & 0xFFFFu) != 0xFFFFu; }

    // Registry of every class declared with KX_IMPLEMENT_*: lookup by exact name.
    static const CRuntimeClass* FromName(const char* name);
    static CObject* CreateObject(const char* name);
    static void Register(const CRuntimeClass* rc);
};

class CObject {
public:
    virtual ~CObject() = default;
    virtual const CRuntimeClass* GetRuntimeClass() const;
    virtual void Serialize(CArchive& ar);
    // The archive deletes an object whose record failed to read; just before, it calls this so that
    // the object lets go of the references it read (they may name objects still being read, or the
    // object itself) and its destructor touches nothing but what it owns outright.
    virtual void ForgetFailedRead() {}
    bool IsKindOf(const CRuntimeClass* rc) const;
    bool IsSerializable() const { return GetRuntimeClass()->IsSerializable(); }

    static const CRuntimeClass classCObject;
    static const CRuntimeClass* GetThisClass() { return &classCObject; }

protected:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};

#define RUNTIME_CLASS(cls) (cls::GetThisClass())

namespace kx_detail {
struct ClassRegistrar {
    explicit ClassRegistrar(const CRuntimeClass* rc) { CRuntimeClass::Register(rc); }
};
} // namespace kx_detail

// In the class body:
#define KX_DECLARE_DYNAMIC(cls)                                   \
public:                                                           \
    static const CRuntimeClass class##cls;                        \
    static const CRuntimeClass* GetThisClass() { return &class##cls; } \
    const CRuntimeClass* GetRuntimeClass() const override;

#define KX_DECLARE_DYNCREATE(cls)                                 \
    KX_DECLARE_DYNAMIC(cls)                                       \
    static CObject* CreateObject();

#define KX_DECLARE_SERIAL(cls) KX_DECLARE_DYNCREATE(cls)

// In the source file:
#define KX_IMPLEMENT_RUNTIMECLASS(cls, base, schema, factory)                                   \
    const CRuntimeClass cls::class##cls = {#cls, int(sizeof(cls)), schema, factory,              \
                                           &base::class##base};                                  \
    const CRuntimeClass* cls::GetRuntimeClass() const { return RUNTIME_CLASS(cls); }             \
    static const kx_detail::ClassRegistrar kx_registrar_##cls(RUNTIME_CLASS(cls));

#define KX_IMPLEMENT_DYNAMIC(cls, base) KX_IMPLEMENT_RUNTIMECLASS(cls, base, 0xFFFFu, nullptr)

#define KX_IMPLEMENT_DYNCREATE(cls, base)                                                        \
    CObject* cls::CreateObject() { return new cls; }                                             \
    KX_IMPLEMENT_RUNTIMECLASS(cls, base, 0xFFFFu, cls::CreateObject)

#define KX_IMPLEMENT_SERIAL(cls, base, schema)                                                   \
    CObject* cls::CreateObject() { return new cls; }                                             \
    KX_IMPLEMENT_RUNTIMECLASS(cls, base, schema, cls::CreateObject)

// Checked down-cast: null when the object is not of that class.
template <class T>
T* DynamicDownCast(CObject* p) {
    return (p && p->IsKindOf(RUNTIME_CLASS(T))) ? static_cast<T*>(p) : nullptr;
}
template <class T>
const T* DynamicDownCast(const CObject* p) {
    return (p && p->IsKindOf(RUNTIME_CLASS(T))) ? static_cast<const T*>(p) : nullptr;
}
