#pragma once
// CAccelMotionDialog: the property page on which a device with one or two moving axes edits its
// acceleration profiles: twelve labelled value fields in two blocks of six. The page knows nothing
// of profiles: the owning device binds each field it uses to one of its float parameters
// (CUnitValueField::Init, and SetUnitText for kinds without a display unit), adds the page to its
// property sheet and, once the sheet is confirmed, has the page write the values back
// (StoreFieldValues) before it re-applies its profiles. The page has a runtime class so that the
// device can find it among the sheet's pages.
#include <array>
#include <memory>

#include "fw/Object.h"
#include "fw/ui/PropertyPage.h"
#include "propsheet/UnitValueField.h"

class CKorvexDoc;

class CAccelMotionDialog : public CPropertyPage, public CObject {
    KX_DECLARE_DYNCREATE(CAccelMotionDialog)
public:
    enum : UINT { IDD = 261 };
    static constexpr int kFieldCount = 12;
    // Control ids of field i (0 to 11): edit, label and unit label.
    struct FieldIds {
        UINT edit;
        UINT label;
        UINT unit;
    };
    static const FieldIds kFieldIds[kFieldCount];
    // Label string ids of a stacker crane's horizontal (544 to 549) and vertical (550 to 555) axes.
    enum : UINT { IDS_H_START_SLOW_LENGTH = 544, IDS_V_START_SLOW_LENGTH = 550 };

    CAccelMotionDialog();
    ~CAccelMotionDialog() override;

    // Field index 0 to 11 (block one 0 to 5, block two 6 to 11).
    CUnitValueField& GetField(int index) { return *m_fields[size_t(index)]; }
    const CUnitValueField& GetField(int index) const { return *m_fields[size_t(index)]; }

    // Bound fields show their edit and label, fields with a unit their unit label; the others are
    // disabled and blank.
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // Every bound field writes the value it shows back into its parameter, in model units.
    void StoreFieldValues(const CKorvexDoc* document);

private:
    std::array<std::unique_ptr<CUnitValueField>, kFieldCount> m_fields;
};

// The motion page among the sheet's pages, found by runtime class (null when none).
class CPropertySheet;
CAccelMotionDialog* FindAccelMotionPage(CPropertySheet* sheet);
