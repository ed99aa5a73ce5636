#pragma once
// A device that shows its parameters in the element property sheet the way devices do: the
// general set-up, a length and a scale, two parameter rows and a data file; it counts its apply
// step and records the files the sheet reports.
#include <vector>

#include "core/GLElement.h"
#include "fw/String.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"

class CSheetTestDevice : public CGLElement {
public:
    float m_fLen = 1.5f;
    float m_fScale = 1.0f;
    float m_fRatio = 2.7f;
    int m_nCount = 7;
    CString m_strData = "a.dat";
    int m_nApplied = 0;
    std::vector<CString> m_reported;

    int EditProperties() override {
        if (m_pPropertySheet) {
            m_pPropertySheet->Activate();
            return 1;
        }
        m_pPropertySheet = new CGeneralDialog("Test Device");
        m_pSheetBuilder = new CParameterSheetBuilder(m_pPropertySheet, this);
        m_pSheetBuilder->SetGeneralPage("TestDevice", "OK");
        m_pSheetBuilder->SetDimension1(11448, "IDS_LENGTH", &m_fLen, 1, 0);
        m_pSheetBuilder->SetDimension2(0, "Scale", &m_fScale, 0, 0);
        m_pSheetBuilder->SetParameter1Float(0, "Ratio", &m_fRatio);
        m_pSheetBuilder->SetParameter5Int(0, "Count", &m_nCount);
        m_pSheetBuilder->SetDataFile(&m_strData);
        m_pPropertySheet->CreateModeless(nullptr);
        return 1;
    }
    int ApplyProperties() override {
        ++m_nApplied;
        return CGLElement::ApplyProperties();
    }
    void GetDataFileName(CString key, CString path) override { m_reported.push_back(key + "=" + path); }
    void ReleaseMemory(int index, CString* path) override {
        m_reported.push_back(FormatString("%d=", index) + (path ? *path : CString()));
    }
};
