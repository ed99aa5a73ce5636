/*
 * Keeps a motion profile in plain float members, lets a property sheet edit them, and hands them
 * to a CAccelMotion. EditProperties binds the page's fields to the addresses of those members,
 * ApplyProperties stores the fields back before rebuilding the profile, and DestroyProperties
 * detaches the page before freeing it. The device owns the page, while the sheet gets only a raw
 * pointer to it.
 */
#pragma once
// A device with one moving axis that edits its motion profile on the motion page the way a
// stacker crane does: the general sheet through the builder, then the page with block one bound
// to its six profile parameters. Applying the sheet writes the page back and re-applies the profile.
#include <memory>

#include "core/AccelMotion.h"
#include "core/GLElement.h"
#include "propsheet/AccelMotionDialog.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"

class CMotionPageTestDevice : public CGLElement {
public:
    float m_fSpeed = 0.7f;
    float m_fStartSlowLength = 0.0f;
    float m_fStartSlowTime = 30.0f;
    float m_fAcceleration = 0.3f;
    float m_fDeceleration = 0.4f;
    float m_fFinishSlowLength = 0.05f;
    float m_fFinishSlowTime = 1.0f;
    // Receives the values above only through ApplyProfile; constructing the device does not pass
    // them on.
    CAccelMotion m_motion;
    std::unique_ptr<CAccelMotionDialog> m_pMotionPage;
    int m_nMotionPageIndex = -1;

    // The page's fields point at this object's floats, so an open sheet is closed while those
    // members still exist.
    ~CMotionPageTestDevice() override { CloseOpenPropertySheet(); }

    int EditProperties() override {
        // A second call while the sheet is open only activates it, so the page the sheet points to
        // is not replaced.
        if (m_pPropertySheet) {
            m_pPropertySheet->Activate();
            return 1;
        }
        m_pPropertySheet = new CGeneralDialog("Motion Test parameters");
        m_pSheetBuilder = new CParameterSheetBuilder(m_pPropertySheet, this);
        m_pSheetBuilder->SetGeneralPage("MotionTest", "OK");
        m_pMotionPage = std::make_unique<CAccelMotionDialog>();
        CKorvexDoc* doc = GetDocument();
        const char* acceleration = "m/sec^2";
        // Field n takes the label id plus n, so the six ids must be consecutive and in field
        // order.
        UINT label = CAccelMotionDialog::IDS_H_START_SLOW_LENGTH;
        m_pMotionPage->GetField(0).Init(doc, &m_fStartSlowLength, label, "IDS_H_START_SLOW_LENGTH", 1);
        m_pMotionPage->GetField(1).Init(doc, &m_fStartSlowTime, label + 1, "IDS_H_START_SLOW_TIME", 3);
        m_pMotionPage->GetField(2).Init(doc, &m_fAcceleration, label + 2, "IDS_H_ACCELERATION", 0);
        m_pMotionPage->GetField(2).SetUnitText(acceleration);
        m_pMotionPage->GetField(3).Init(doc, &m_fDeceleration, label + 3, "IDS_H_DECELERATION", 0);
        m_pMotionPage->GetField(3).SetUnitText(acceleration);
        m_pMotionPage->GetField(4).Init(doc, &m_fFinishSlowLength, label + 4, "IDS_H_FINISH_SLOW_LENGTH", 1);
        m_pMotionPage->GetField(5).Init(doc, &m_fFinishSlowTime, label + 5, "IDS_H_FINISH_SLOW_TIME", 3);
        // The count before adding is the new page's zero-based index: with one page present, the
        // motion page gets 1.
        m_nMotionPageIndex = m_pPropertySheet->GetPageCount();
        m_pPropertySheet->AddPage(m_pMotionPage.get());
        m_pPropertySheet->CreateModeless(nullptr);
        return 1;
    }

    int ApplyProperties() override {
        CPropertyPage* page = m_pPropertySheet ? m_pPropertySheet->GetPage(m_nMotionPageIndex) : nullptr;
        if (auto* motion = DynamicDownCast<CAccelMotionDialog>(dynamic_cast<CObject*>(page)))
            motion->StoreFieldValues(GetDocument());
        // Runs after the fields are stored, otherwise the profile would be built from the old
        // values. The speed has no field on the page and comes straight from its member.
        ApplyProfile();
        return CGLElement::ApplyProperties();
    }

    void DestroyProperties() override {
        if (m_pPropertySheet && m_pMotionPage) m_pPropertySheet->RemovePage(m_pMotionPage.get());
        m_pMotionPage.reset();
        CGLElement::DestroyProperties();
    }

    void ApplyProfile() {
        // The order differs from the page's: acceleration comes before the slow start. The values
        // are all floats, so the compiler would not notice a swap.
        m_motion.SetProfileAt(m_fSpeed, m_fAcceleration, m_fStartSlowLength, m_fStartSlowTime, m_fDeceleration,
                              m_fFinishSlowLength, m_fFinishSlowTime, 0);
    }
};
