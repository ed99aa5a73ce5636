// The IP device's generated loads: folding containers of one carton each, made from the amount it
// offers an ordinary next device, configured from the sheet, the barcode file and the model
// entries; and the check of the 3DS entries.
#include <cmath>
#include <cstdlib>

#include "core/ElementRoutines.h"
#include "core/ElementUtil.h"
#include "core/GL3DSGraphic.h"
#include "core/doc/KorvexDoc.h"
#include "core/doc/ModelFolder.h"
#include "core/log/EventLog.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLOricon.h"
#include "fw/ui/StringTable.h"
#include "fw/ui/UiHost.h"
#include "logic/rules/GLIntelligentDevice2.h"
#include "logic/rules/ThreeDDetailInfo.h"
#include "text/LogText.h"

namespace {

// Turns the amounts set aside for ordinary receivers into physical loads. GenerateLoadsFor
// collects small shares in a remainder until one load is full; MakeLoads then offers loads to the
// receiver and settles what was refused. One container waits in m_pPendingLoad between attempts:
// PreparePendingLoad builds or refreshes it, ConfigureLoad gives it count, size and form, and
// DeletePendingLoad disposes of it with its carton. A record of the barcode file may override
// size, colour, form, destination and division. Apart from this flow, Check3dsModels drops 3DS
// entries that have no model or no model data.
const StringTableEntry kIpDeviceStrings[] = {
#include "logic/rules/IntelligentDevice2Strings.inc"
};
const StringTableRegistrar kRegisterIpDeviceStrings(kIpDeviceStrings, std::size(kIpDeviceStrings));

// Without a table text the caller still gets a replacement built from the key; found tells the two
// apart, and Check3dsModels logs only a real text.
CString TextOr(UINT id, const char* key, bool& found) {
    CString text;
    found = CStringTable::Instance().Lookup(id, text);
    if (!found) text = MissingStringText(key);
    return text;
}

CThreeDDetailInfo* EntryAt(CObList& list, int index) {
    if (index < 0 || index >= int(list.GetCount())) return nullptr;
    POSITION p = list.FindIndex(index);
    return p ? static_cast<CThreeDDetailInfo*>(list.GetAt(p)) : nullptr;
}

} // namespace

// Halves go up: 2.5 gives 3, 2.4 gives 2 and -2.5 gives -2. Taking the floor of x + 0.5 instead
// would turn the largest double below 0.5 into 1.
int CGLIntelligentDevice2::RoundHalfUp(double x) {
    const double f = std::floor(x);
    return int(x >= f + 0.5 ? f + 1.0 : f);
}

void CGLIntelligentDevice2::SetUngenRemainder(int position, double amount) {
    if (position < 0) return;
    if (m_UngenRemainders.GetSize() < position + 1) m_UngenRemainders.vec().resize(size_t(position + 1), 0.0);
    m_UngenRemainders.vec()[size_t(position)] = amount;
}

// ---- Generating --------------------------------------------------------------------------------

bool CGLIntelligentDevice2::GenerateLoadsFor(const Links& next) {
    bool any = false;
    for (int i = 0; i < m_OutShares.GetSize() && i < int(next.all.size()); ++i) {
        CGLElement* target = next.all[size_t(i)].device;
        if (!target || next.all[size_t(i)].ip) break;
        any = true;
        // Writes the remainder back unchanged, or 0 for a new position. The point is the resize,
        // which must happen before the reference below is taken.
        SetUngenRemainder(i, i < m_UngenRemainders.GetSize() ? m_UngenRemainders.vec()[size_t(i)] : 0.0);
        double& r = m_UngenRemainders.vec()[size_t(i)];
        double& s = m_OutShares.vec()[size_t(i)];
        // Less than one load is only collected. With 10 per load, a remainder of 4 and a share of
        // 5 become 9 and 0; a share of 6 reaches 10 and goes to MakeLoads.
        if (r + s < m_dConvertOut) {
            r += s;
            s = 0.0;
        } else {
            MakeLoads(i, target, s);
        }
    }
    return any;
}

// Position i must already exist in both arrays, which GenerateLoadsFor sees to. x is a copy of the
// share, so clearing s does not change it. A factor of zero or less leaves share and remainder
// untouched.
void CGLIntelligentDevice2::MakeLoads(int i, CGLElement* target, double x) {
    if (m_dConvertOut <= 0.0) return;
    double& r = m_UngenRemainders.vec()[size_t(i)];
    double& s = m_OutShares.vec()[size_t(i)];
    const double total = r + x;
    const double fits = std::floor(total / m_dConvertOut);
    int n = 0;
    // The limit is tested while the quotient is still a double, because converting a value beyond
    // the range of int is undefined.
    if (fits > kMaxLoadsPerStep) {
        // A tiny conversion factor would make loads without end: the rest waits as remainder.
        n = kMaxLoadsPerStep;
        if (m_pDocument)
            m_pDocument->LogElementEvent(EVENT_LEVEL_ERROR, EVENT_DEVICE_DATA, this,
                                         FormatString("Convert_out %f makes more than %d loads in one step.",
                                                      m_dConvertOut, kMaxLoadsPerStep));
    } else if (fits > 0.0) {
        n = int(fits);
    }
    // All n loads are taken out in advance and the refused ones settled after the loop. With 10
    // per load, a remainder of 4 and a share of 27 make 31, so n is 3 and r becomes 1.
    r = total - n * m_dConvertOut;
    s = 0.0;
    int left = n;
    while (left > 0) {
        CGLElement* load = PreparePendingLoad();
        if (!load) break;
        // Either refusal leaves the container in m_pPendingLoad, so the next step offers the same
        // one again instead of building another.
        if (target->GetEntrySpace(this, load) == 0.0f) break;
        if (!target->AcceptLoad(load)) break;
        SetLoadTransparency(load, m_fLoadAlpha);
        // Forgotten only after it was accepted: the next round then builds a new container, and
        // DeletePendingLoad cannot reach one that has been handed over.
        m_pPendingLoad = nullptr;
        if (m_pDocument) {
            m_pDocument->AddElement(load, 0);
            for (CObList* list : {load->GetChildList(), load->GetChildList2()})
                if (list)
                    for (CObject* o : *list)
                        if (!m_pDocument->IsInModel(static_cast<CGLElement*>(o)))
                            m_pDocument->AddElement(static_cast<CGLElement*>(o), 1);
        }
        --left;
    }
    const int k = left;
    if (k == 0) {
        m_dSum += n * m_dConvertOut;
    } else if (m_bUngenFlag) {
        // With the flag on, refused loads are only counted; their amount does not return to the
        // remainder.
        m_nUngenSum += k;
        m_dSum += (n - k) * m_dConvertOut;
    } else {
        m_nUngenSum = 0;
        // The refused amount comes back, up to m_nUngenMax loads as remainder and the excess as
        // share. If one of the three loads above was accepted and the maximum is 1, e is 1 + 20 =
        // 21 and cap is 10, so r becomes 10, s becomes 11 and m_dSum grows by 10.
        const double e = r + k * m_dConvertOut;
        const double cap = m_nUngenMax * m_dConvertOut;
        if (e > cap) {
            s = e - cap;
            r = cap;
        } else {
            s = 0.0;
            r = e;
        }
        m_dSum += (n - k) * m_dConvertOut;
    }
}

// Returns the container to offer next, or null without a document. A waiting container is
// configured again only when the device's barcode has changed; after a change of other settings it
// has to be deleted first.
CGLElement* CGLIntelligentDevice2::PreparePendingLoad() {
    if (!m_pDocument) return nullptr;
    if (!m_pPendingLoad) {
        CString name = kLoadPrefix;
        const int number = m_pDocument->MakeUniqueName(kLoadPrefix, name);
        auto* container = new CGLOricon(0.0f, 0.0f, 0.0f, name, number, m_pDocument, this);
        container->SetDocument(m_pDocument);
        // The carton joins the model with its container: a model saved meanwhile holds neither,
        // so the container the device makes again is not left behind as well.
        auto* carton = static_cast<CGLBoxOfCarton*>(m_pDocument->CreateBoxOfCartonForLoad());
        carton->SetProductCode("");
        carton->SetQuantity(RoundHalfUp(m_dConvertOut));
        m_pPendingLoad = container;
        if (!container->AcceptLoad(carton)) m_pDocument->RemoveElement(carton, 1);
        ConfigureLoad(container);
    } else if (m_pPendingLoad->GetBarcode() != GetBarcode()) {
        // Shown with a model entry's drawing: the container's own drawing comes back first.
        m_pPendingLoad->SetForm(0);
        m_pPendingLoad->RestoreTexture();
        if (CGL3DSGraphic* model = m_pPendingLoad->Get3dsModel()) {
            m_pPendingLoad->Clear3dsModel();
            delete model;
        }
        // The scales belong to the former model entry. Left in place they would distort the next
        // drawing, because ApplyModelEntry skips an axis whose size already matches.
        m_pPendingLoad->SetScaleX(1.0f);
        m_pPendingLoad->SetScaleY(1.0f);
        m_pPendingLoad->SetScaleZ(1.0f);
        ConfigureLoad(m_pPendingLoad);
    }
    return m_pPendingLoad;
}

// The order matters: the barcode must be set before the record is looked up by it, and the work
// size before the record, which may overwrite it, and before the model entry, which is scaled to
// it.
void CGLIntelligentDevice2::ConfigureLoad(CGLElement* load) {
    const int a = RoundHalfUp(m_dConvertOut);
    int b = 0;
    if (auto* container = DynamicDownCast<CGLOricon>(static_cast<CObject*>(load))) container->CountProduct("", b);
    load->SetBarcode(GetBarcode());
    if (a != b) {
        // The last carton takes the new count. (The container's own take-out hands out single
        // pieces as new cartons, which would leave the old count beside the new one.)
        CGLBoxOfCarton* last = nullptr;
        for (CObList* list : {load->GetChildList(), load->GetChildList2()})
            if (list)
                for (CObject* o : *list)
                    if (auto* carton = DynamicDownCast<CGLBoxOfCarton>(o)) last = carton;
        if (last) last->SetQuantity(a);
    }
    load->SetDimensions(m_fWorkLength, m_fWorkWidth, m_fWorkHeight);
    load->SetParent(this);
    load->SetStatusValue(0);
    if (m_bUseBarcodeFile) {
        ApplyBarcodeRecordToLoad(load);
        if (m_FormatFlags[kFormColumn]) return;
    }
    if (m_nLoadForm >= 0 && m_nLoadForm <= 4) {
        load->SetForm(m_nLoadForm);
        if (m_nLoadForm == CGLOricon::FORM_COLUMN)
            if (auto* container = DynamicDownCast<CGLOricon>(static_cast<CObject*>(load))) container->SetDivision(3);
        return;
    }
    // Numbers from 5 up run through the 3DS entries and then the DXF entries. With two 3DS
    // entries, 6 gives k = 1, the second of them, and 7 gives k = 2, the first DXF entry. A
    // negative form gives a negative k, for which EntryAt returns null and nothing is applied.
    const int k = m_nLoadForm - 5;
    const int count3ds = int(m_lst3DSEntries.GetCount());
    if (k < count3ds) ApplyModelEntry(load, EntryAt(m_lst3DSEntries, k), false);
    else ApplyModelEntry(load, EntryAt(m_lstDXFEntries, k - count3ds), true);
}

// A 3DS model is copied and scaled axis by axis to the load's size, so that size must be set
// before the call. A DXF drawing is handed over with the entry's offsets and rotations and sets no
// scale.
void CGLIntelligentDevice2::ApplyModelEntry(CGLElement* load, CThreeDDetailInfo* entry, bool dxf) {
    if (!entry || !entry->m_pModel) return;
    if (!dxf) {
        auto* model = DynamicDownCast<CGL3DSGraphic>(static_cast<CObject*>(entry->m_pModel));
        if (!model) return;
        // The factor is load size over model size: 0.6 over 1.2 scales by 0.5. A model size of
        // zero is left out, as it is the divisor.
        if (load->GetLength() != entry->m_fModelLength && entry->m_fModelLength != 0.0f)
            load->SetScaleX(load->GetLength() / entry->m_fModelLength);
        if (load->GetWidth() != entry->m_fModelWidth && entry->m_fModelWidth != 0.0f)
            load->SetScaleY(load->GetWidth() / entry->m_fModelWidth);
        if (load->GetHeight() != entry->m_fModelHeight && entry->m_fModelHeight != 0.0f)
            load->SetScaleZ(load->GetHeight() / entry->m_fModelHeight);
        // The load draws its own copy of the entry's model.
        CArchive out;
        out.m_pDocument = m_pDocument;
        out.WriteObject(model);
        const std::vector<uint8_t> bytes = out.TakeBuffer();
        CArchive in(bytes.data(), bytes.size());
        in.m_pDocument = m_pDocument;
        if (auto* copy = in.ReadObjectOf<CGL3DSGraphic>()) {
            copy->SetParent(load);
            copy->SetDocument(m_pDocument);
            if (CGL3DSGraphic* old = load->Get3dsModel()) {
                load->Clear3dsModel();
                delete old;
            }
            load->Set3dsModel(copy);
        }
        return;
    }
    CGLElement* drawing = entry->m_pModel;
    load->SwapTexture(drawing->GetDxfDrawing(), drawing->GetDxfData());
    load->SetDrawValue1(drawing->GetDrawValue1());
    load->SetDrawValue2(drawing->GetDrawValue2());
    load->SetDrawValue3(drawing->GetDrawValue3());
    load->SetModelOffsetX(entry->m_fOffset1);
    load->SetModelOffsetY(entry->m_fOffset2);
    load->SetModelOffsetZ(entry->m_fOffset3);
    load->SetModelRotX(entry->m_fRotation1);
    load->SetModelRotY(entry->m_fRotation2);
    load->SetModelRotZ(entry->m_fRotation3);
    load->SetDisplayList(1);
}

void CGLIntelligentDevice2::DeletePendingLoad() {
    if (!m_pPendingLoad) return;
    // Its carton is in no model list: it goes with the container, also while the document closes.
    for (CObList* list : {m_pPendingLoad->GetChildList(), m_pPendingLoad->GetChildList2()}) {
        if (!list) continue;
        CObList held;
        held.AddTail(*list);
        // The children now stand only in the local list, so the loop does not walk a list that
        // changes under it and the container no longer refers to deleted cartons.
        list->RemoveAll();
        for (CObject* o : held) {
            auto* carton = static_cast<CGLElement*>(o);
            carton->SetParent(nullptr);
            if (m_pDocument && m_pDocument->IsInModel(carton)) m_pDocument->RemoveElement(carton, 1);
            else DeleteElementObject(m_pDocument, carton);
        }
    }
    DeleteElementObject(m_pDocument, m_pPendingLoad);
}

// ---- The barcode file ----------------------------------------------------------------------------

int CGLIntelligentDevice2::RecordValueIndex(int column) const {
    // Length, width and height always come first. Each column switched on before the asked one
    // adds one value, the colour three: with only colour and form on, the whole record needs 3 + 3
    // + 1 = 7.
    int index = 3;
    for (int c = 0; c < column && c < kFormatColumnCount; ++c)
        if (m_FormatFlags[c]) index += c == kColourColumns ? 3 : 1;
    return index;
}

int CGLIntelligentDevice2::NeededRecordValues() const { return RecordValueIndex(kFormatColumnCount); }

const std::vector<CString>* CGLIntelligentDevice2::FindBarcodeRecord(const CString& barcode) {
    const std::vector<CString>* values = nullptr;
    // A name without a folder lies in the model's folder.
    switch (m_barcodeFile.Find(ModelFilePath(m_pDocument, m_strBarcodeFile), barcode, &values)) {
    case CIpBarcodeFile::kCannotOpen:
        if (m_pDocument)
            m_pDocument->LogElementEvent(EVENT_LEVEL_ERROR, EVENT_FILE_OPEN, this, LogTextIsNotSpecified(m_strBarcodeFile));
        return nullptr;
    case CIpBarcodeFile::kNotFound:
        return nullptr;
    case CIpBarcodeFile::kFound:
        break;
    }
    // This check is what lets ApplyBarcodeRecordToLoad index the values without testing the length
    // itself.
    if (int(values->size()) < NeededRecordValues()) {
        CString key = barcode;
        key.Trim();
        if (m_pDocument)
            m_pDocument->LogElementEvent(EVENT_LEVEL_ERROR, EVENT_FILE_FORMAT, this,
                                         LogTextTimeFormatError(m_strBarcodeFile, key));
        return nullptr;
    }
    return values;
}

void CGLIntelligentDevice2::ApplyBarcodeRecordToLoad(CGLElement* load) {
    const std::vector<CString>* record = FindBarcodeRecord(load->GetBarcode());
    if (!record) return;
    const std::vector<CString>& v = *record;
    // real and whole take the next value and move i on, so the reads below must stay in column
    // order. Text that is no number reads as 0.
    size_t i = 0;
    auto real = [&] { return float(std::atof(v[i++].c_str())); };
    auto whole = [&] { return std::atoi(v[i++].c_str()); };
    load->SetLength(real());
    load->SetWidth(real());
    load->SetHeight(real());
    if (m_FormatFlags[kColourColumns]) {
        // Separate declarators are evaluated from left to right. As three arguments of SetColor1
        // the calls would run in an unspecified order and could swap the colours.
        const float red = real(), green = real(), blue = real();
        load->SetColor1(red, green, blue);
    }
    if (m_FormatFlags[kFormColumn]) {
        const int form = whole();
        // The file numbers model entries differently from the sheet: 100 to 199 are 3DS and 200
        // upwards DXF, so 102 is the third 3DS entry and 201 the second DXF entry.
        load->SetForm(form);
        if (form == CGLOricon::FORM_COLUMN) load->SetWidth(load->GetLength());
        else if (form >= 100 && form < 200) ApplyModelEntry(load, EntryAt(m_lst3DSEntries, form - 100), false);
        else if (form >= 200) ApplyModelEntry(load, EntryAt(m_lstDXFEntries, form - 200), true);
    }
    if (m_FormatFlags[kDestinationColumn]) load->SetDestination(v[i++]);
    if (m_FormatFlags[kDivisionColumn]) {
        const int division = whole();
        if (auto* container = DynamicDownCast<CGLOricon>(static_cast<CObject*>(load))) container->SetDivision(division);
    }
}

// ---- The 3DS entries -----------------------------------------------------------------------------

void CGLIntelligentDevice2::Check3dsModels() {
    for (POSITION p = m_lst3DSEntries.GetHeadPosition(); p;) {
        // GetNext moves p on, so the entry's own position is kept for RemoveAt and the walk can
        // continue after a removal.
        const POSITION at = p;
        auto* entry = static_cast<CThreeDDetailInfo*>(m_lst3DSEntries.GetNext(p));
        auto* model = entry ? DynamicDownCast<CGL3DSGraphic>(static_cast<CObject*>(entry->m_pModel)) : nullptr;
        const bool noModel = !entry || !entry->m_pModel;
        if (!noModel && model && model->HasModel()) continue;
        // A model of another class stays in the list; the test for data applies to 3DS models
        // only.
        if (!noModel && !model) continue;
        const CString file = entry ? entry->m_strFileName : CString();
        m_lst3DSEntries.RemoveAt(at);
        delete entry;
        bool found = false;
        CString text = noModel ? TextOr(454, "IDS_HAVE_EMPTY_3DS_DELETE", found)
                               : TextOr(457, "IDS_HAVE_NODATA_FILE_DELETE", found);
        if (found) {
            CString part;
            CStringTable::Instance().Lookup(455, part);
            text += part + GetName();
            CStringTable::Instance().Lookup(456, part);
            text += part + file;
        }
        UiMessageBox(text.c_str(), MB_OK);
        if (found && m_pDocument) m_pDocument->LogElementEvent(EVENT_LEVEL_ERROR, EVENT_SYSTEM_MSG, this, text);
    }
}
