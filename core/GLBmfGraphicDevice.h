#pragma once
// CGLBmfGraphicDevice: an element whose whole appearance is a BMF model of its own, kept in the
// model file. It comes with its model from a model file or a device library; nothing in it reads a
// ".bmf" file.
#include "core/GLElement.h"

class CBmfGraphic;

class CGLBmfGraphicDevice : public CGLElement {
    KX_DECLARE_SERIAL(CGLBmfGraphicDevice)
public:
    CGLBmfGraphicDevice();
    ~CGLBmfGraphicDevice() override;

    // The element part, then with the model-file header int version (1) and the model as an
    // object (null when there is none); without the header the model right after the element.
    void Serialize(CArchive& ar) override;
    // The base list without colours 2 and 3, "Power" and "Form", and the barcode.
    void BuildParameterList(CPtrList* list) override;
    int Init() override;
    // The model at the position, turned about x, y and z, when the device is visible or the view
    // draws everything; grey when selected.
    void Draw(DrawingView* view, int showAll, int solid) override;
    int EditProperties() override;

    CBmfGraphic* GetModel() { return m_pBmfModel; }
    // The device takes the model over (deleting the one it held).
    void SetModel(CBmfGraphic* model);

private:
    CBmfGraphic* m_pBmfModel = nullptr;
    int m_nVersion = 1;
};
