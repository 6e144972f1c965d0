#pragma once
// Run-time class records: each class that declares one can be asked for its name and
// whether an object is of that class or derives from it. Identification only; nothing is
// created by name.
//
//   class CDlgPage1 : public CCfgDialogBase {
//       DECLARE_DYNAMIC(CDlgPage1)       // first in the class: it ends in "public:"
//       ...
//   };
//   IMPLEMENT_DYNAMIC(CDlgPage1, CCfgDialogBase)   // in the .cpp
//
//   page->IsKindOf(RUNTIME_CLASS(CCfgDialogBase))  // true
//   page->GetRuntimeClass()->m_lpszClassName      // "CDlgPage1"

struct CRuntimeClass {
    const char* m_lpszClassName;
    const CRuntimeClass* m_pBaseClass; // null for CObject

    bool IsDerivedFrom(const CRuntimeClass* base) const;
};

class CObject {
  public:
    static const CRuntimeClass classCObject;

    virtual ~CObject() = default;
    virtual const CRuntimeClass* GetRuntimeClass() const;
    bool IsKindOf(const CRuntimeClass* cls) const;

  protected:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

#define DECLARE_DYNAMIC(class_name)                                                                \
  public:                                                                                          \
    static const CRuntimeClass class##class_name;                                                  \
    const CRuntimeClass* GetRuntimeClass() const override;

#define IMPLEMENT_DYNAMIC(class_name, base_class_name)                                             \
    const CRuntimeClass class_name::class##class_name = {#class_name,                              \
                                                         RUNTIME_CLASS(base_class_name)};          \
    const CRuntimeClass* class_name::GetRuntimeClass() const {                                     \
        return RUNTIME_CLASS(class_name);                                                          \
    }
