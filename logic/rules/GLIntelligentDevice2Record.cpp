// The IP device's model-file record (after the batch device's) and its drawing.
#include <GL/gl.h>

#include <algorithm>

#include "core/ElementDrawHelpers.h"
#include "devices/loads/RecordLayout.h"
#include "fw/Archive.h"
#include "gfx/BoxPrimitives.h"
#include "gfx/FillLevelShapes.h"
#include "gfx/RoundPrimitives.h"
#include "logic/rules/GLIntelligentDevice2.h"
#include "logic/rules/ThreeDDetailInfo.h"

namespace {

// Amounts written as doubles; records before version 3 hold them as 32-bit floats.
void ReadAmount(CArchive& ar, double& value, int version) {
    if (version >= 3) {
        ar >> value;
        return;
    }
    float f = 0.0f;
    ar >> f;
    value = f;
}

// The record holds 32-bit integers; reading through int32_t keeps that width whatever the size of
// int.
void ReadInt(CArchive& ar, int& value) {
    int32_t v = 0;
    ar >> v;
    value = v;
}

} // namespace

// The storing and the loading branch must name the same fields in the same order. A field that
// came with a later version is read only from that version on; for older records its member keeps
// its value or gets a default set here.
void CGLIntelligentDevice2::Serialize(CArchive& ar) {
    if (!ar.IsStoring()) WakeWithNeighbours();
    CGLBatchDevice::Serialize(ar);
    // Both branches walk these two arrays, so their order is the order in the file. Moving or
    // inserting an entry would shift everything that is read after it.
    double* amounts[] = {&m_dOut, &m_dCapacity, &m_dHold, &m_dHoldH, &m_dHoldL,
                         &m_dNetHold, &m_dSum, &m_dConvertIn, &m_dConvertOut};
    int* flags[] = {&m_nPriorityIn, &m_nPriorityOut, &m_bInFlag, &m_bOutFlag,
                    &m_bSumFlag, &m_nUngenSum, &m_nDeviceType, &m_nSwitchType};
    if (ar.IsStoring()) {
        // A device read from an older record is thus saved in the current layout.
        m_nIpVersion = kRecordVersion;
        ar << int32_t(m_nIpVersion);
        for (double* a : amounts) ar << *a;
        for (int* f : flags) ar << int32_t(*f);
        ar << int32_t(m_bSink) << m_strBarcodeFile << int32_t(m_bUngenFlag);
        for (int f : m_FormatFlags) ar << int32_t(f);
        SerializeObList(ar, m_lst3DSEntries);
        SerializeObList(ar, m_lstDXFEntries);
        ar << int32_t(m_nSelected3DS) << int32_t(m_nSelectedDXF);
        ar << m_fWorkLength << m_fWorkWidth << m_fWorkHeight;
        ar << m_strPropReadFile << m_strPropWriteFile << int32_t(m_bShowHoldColor);
        SerializeValueArray(ar, m_InAmounts);
        SerializeValueArray(ar, m_OutShares);
        SerializeStringArray(ar, m_InBarcodes);
        ar << m_dPropConvertIn << m_dPropConvertOut << m_strPropBarCode << m_dPropCapacity;
        ar << int32_t(m_bUseBarcodeFile) << int32_t(m_bHoldIncludesInput) << int32_t(m_bHoldIncludesUngen)
           << int32_t(m_nUngenMax) << m_dUngenWork << int32_t(m_nInMax) << m_dInWork << m_dStock;
        ar << int32_t(m_InQueues.size());
        for (CDoubleArray& queue : m_InQueues) SerializeValueArray(ar, queue);
        ar << int32_t(m_nLoadForm) << m_fLoadAlpha;
        Check3dsModels();
        return;
    }
    int version = 0;
    ReadInt(ar, version);
    m_nIpVersion = version;
    for (double* a : amounts) ReadAmount(ar, *a, version);
    for (int* f : flags) ReadInt(ar, *f);
    ReadInt(ar, m_bSink);
    ar >> m_strBarcodeFile;
    ReadInt(ar, m_bUngenFlag);
    for (int& f : m_FormatFlags) ReadInt(ar, f);
    Release3dsModels();
    ReleaseDxfModels();
    SerializeOwnedObList(ar, m_lst3DSEntries, RUNTIME_CLASS(CThreeDDetailInfo));
    SerializeOwnedObList(ar, m_lstDXFEntries, RUNTIME_CLASS(CThreeDDetailInfo));
    ReadInt(ar, m_nSelected3DS);
    ReadInt(ar, m_nSelectedDXF);
    ar >> m_fWorkLength >> m_fWorkWidth >> m_fWorkHeight;
    ar >> m_strPropReadFile >> m_strPropWriteFile;
    ReadInt(ar, m_bShowHoldColor);
    SerializeValueArray(ar, m_InAmounts);
    SerializeValueArray(ar, m_OutShares);
    SerializeStringArray(ar, m_InBarcodes);
    ReadAmount(ar, m_dPropConvertIn, version);
    ReadAmount(ar, m_dPropConvertOut, version);
    ar >> m_strPropBarCode;
    ReadAmount(ar, m_dPropCapacity, version);
    if (version >= 2) ReadInt(ar, m_bUseBarcodeFile);
    m_InQueues.clear();
    // Records before version 4 hold neither maximum, so both start at 1.
    m_nUngenMax = m_nInMax = 1;
    if (version >= 4) {
        int inMax = 1, ungenMax = 1;
        ReadInt(ar, m_bHoldIncludesInput);
        ReadInt(ar, m_bHoldIncludesUngen);
        ReadInt(ar, ungenMax);
        SetUngenMax(ungenMax);
        // Read directly, without ReadAmount, because records from version 4 on hold amounts as
        // doubles anyway.
        ar >> m_dUngenWork;
        ReadInt(ar, inMax);
        // Checked against kMaxInMax, the limit the property page also applies, before the value is
        // used.
        CheckRecordCount(inMax, kMaxInMax, "intelligent device In_max");
        SetInMax(inMax);
        ar >> m_dInWork >> m_dStock;
    }
    if (version >= 5) {
        // Without queues in the record, the first load from a sender makes its queue.
        int count = 0;
        ReadInt(ar, count);
        // A negative count has to be caught before the casts, which would turn -1 into a huge
        // unsigned number.
        if (count < 0) CArchive::Throw(CArchiveException::badIndex, "negative queue count");
        ar.CheckCount(uint64_t(count), 1);
        m_InQueues.resize(size_t(count));
        for (CDoubleArray& queue : m_InQueues) SerializeValueArray(ar, queue);
    }
    // A version 5 record ends with the queues, so form and transparency then keep the values the
    // device already has.
    if (version >= 6) ReadInt(ar, m_nLoadForm);
    if (version >= 7) ar >> m_fLoadAlpha;
    Check3dsModels();
}

// ---- Drawing -------------------------------------------------------------------------------------

void CGLIntelligentDevice2::Draw(DrawingView* view, int showAll, int solid) {
    if (PushPlacementAndDrawPrologue(this, view, showAll, solid)) {
        SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
        // Tags what is drawn next with the element number, which OpenGL reports back in selection
        // mode.
        glLoadName(GLuint(GetElementNumber()));
        const float scale = GetUniformScale();
        glScalef(scale, scale, scale);
        // Comes after the device's own colour, so that a selection colour can replace it.
        ApplySelectionColor();
        if (AreAxesVisible() && !IsGrouped()) DrawElementAxes(this, view, solid);
        // Two colours need a positive m_dHoldH, the divisor in the next line, and a positive held
        // amount. A selected device is drawn in one piece, since the two parts set their own
        // colours and would override the selection colour.
        const bool fraction = m_bShowHoldColor && m_dHoldH > 0.0 && m_dNetHold > 0.0 && !IsSelected();
        const double f = fraction ? m_dNetHold / m_dHoldH : 0.0;
        const double colour1[3] = {m_fColor1R, m_fColor1G, m_fColor1B};
        const double colour2[3] = {m_fColor2R, m_fColor2G, m_fColor2B};
        const double length = m_fLength, height = m_fHeight, width = m_fWidth;
        // A box or a column in two parts: the held fraction below in colour 2, the rest above.
        auto twoParts = [&](auto drawPart) {
            if (!fraction) {
                drawPart(height);
                return;
            }
            // Holding more than m_dHoldH must not make the lower part taller than the device. With
            // a height of 2, 30 held of 40 gives parts of 1.5 and 0.5, and 50 of 40 gives 2 and 0.
            const double lower = std::min(height * f, height);
            SetGLColor(m_fColor2R, m_fColor2G, m_fColor2B);
            drawPart(lower);
            // The shift by the height of the lower part applies to the upper part alone.
            glPushMatrix();
            glTranslated(0.0, lower, 0.0);
            SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
            drawPart(height - lower);
            glPopMatrix();
        };
        switch (GetForm()) {
        case 1:
            glPushMatrix();
            glTranslated(0.0, length, 0.0);
            if (fraction) DrawDualColorSphere(length, 24, 24, f, colour1, colour2, solid);
            else DrawFacetedSphere(length, 24, 24, solid);
            glPopMatrix();
            break;
        case 2:
            if (fraction) DrawDualColorCone(length, height, GetDivision(), f, colour1, colour2, solid);
            else DrawCone(length, height, GetDivision(), solid);
            break;
        case 3:
            twoParts([&](double h) { DrawCylinder(length, h, GetDivision(), solid); });
            break;
        // Form numbers other than 1 to 3, 0 included, are drawn as a box.
        default:
            twoParts([&](double h) { DrawFloorBox(length, h, width, solid); });
            break;
        }
    }
    // Stands outside the condition, so the prologue must have pushed a matrix even when it returns
    // false.
    glPopMatrix();
}
