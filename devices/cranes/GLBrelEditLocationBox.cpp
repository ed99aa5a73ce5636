/*
 * Lets a user mark a crane cell as valid, invalid or kept for a shelf exchange, and colours the
 * box to match. The pop-up's commands call SetLocationState on the current element, which updates
 * the box's own state and then writes the marks into the parent crane's cell status. On a double
 * rack some changes are carried over to the partner bank as well.
 */
#include "devices/cranes/GLBrelEditLocationBox.h"

#include <GL/gl.h>

#include "core/ElementContextMenus.h"
#include "core/ElementDrawHelpers.h"
#include "core/doc/DeviceCommandRegistry.h"
#include "core/doc/KorvexDoc.h"
#include "devices/cranes/GLBrelMultiCrane.h"
#include "gfx/BoxPrimitives.h"

KX_IMPLEMENT_SERIAL(CGLBrelEditLocationBox, CGLEditLocationBox, VERSIONABLE_SCHEMA | 1)

namespace {
// The document's three commands of the box's pop-up act on the current element when it is one.
void SetCurrentLocation(CKorvexDoc& doc, int request) {
    if (auto* box = DynamicDownCast<CGLBrelEditLocationBox>(doc.GetCurrentElement())) box->SetLocationState(request);
}
const DocumentDeviceCommand kLocationValid(CGLBrelMultiCrane::ID_LOCATION_VALID, "有效",
                                           [](CKorvexDoc& doc) { SetCurrentLocation(doc, 1); });
const DocumentDeviceCommand kLocationInvalid(CGLBrelMultiCrane::ID_LOCATION_INVALID, "无效",
                                             [](CKorvexDoc& doc) { SetCurrentLocation(doc, 0); });
const DocumentDeviceCommand kLocationShelf(CGLBrelMultiCrane::ID_LOCATION_EXCHANGE_SHELF, "替换货架",
                                           [](CKorvexDoc& doc) { SetCurrentLocation(doc, 8); });

// The two marks exclude each other in SetLocationState; all other status bits belong to someone
// else and must survive a write.
constexpr int kMarks = CGLBrelEditLocationBox::kInvalid | CGLBrelEditLocationBox::kExchangeShelf;

// The cell's marks replaced, its reservations kept.
void WriteMarks(CGLBrelMultiCrane& crane, int bank, int bay, int level, int marks) {
    const int status = crane.GetCellStatus(bank, bay, level);
    crane.SetCellStatus(bank, bay, level, (status & ~kMarks) | (marks & kMarks));
}
}  // namespace

CGLBrelEditLocationBox::CGLBrelEditLocationBox() { CGLBrelEditLocationBox::Init(); }

CGLBrelEditLocationBox::CGLBrelEditLocationBox(float x, float y, float z, CString name, CString barcode, int number,
                                               float length, float height, float width, float red, float green,
                                               float blue, CGLElement* crane, CKorvexDoc* document)
    : CGLEditLocationBox(x, y, z, name, barcode, number, length, height, width, red, green, blue, crane, document) {
    CGLBrelEditLocationBox::Init();
}

int CGLBrelEditLocationBox::Init() {
    // The base initialisation runs first, then the third colour, used for the exchange mark, is
    // added.
    CGLEditLocationBox::Init();
    SetColor3(0.2f, 0.8f, 0.2f);
    return 0;
}

void CGLBrelEditLocationBox::Draw(DrawingView* view, int showAll, int solid) {
    // The matrix is pushed even when the body is not to be drawn, so the pop below stays outside
    // the condition.
    const int drawBody = PushPlacementAndDrawPrologue(this, view, showAll, solid);
    if (drawBody) {
        // Invalid is tested first and so takes precedence if both marks are set.
        if (m_nLocationState & kInvalid) SetGLColor(GetColor2Red(), GetColor2Green(), GetColor2Blue());
        else if (m_nLocationState & kExchangeShelf) SetGLColor(GetColor3Red(), GetColor3Green(), GetColor3Blue());
        else SetGLColor(GetColor1Red(), GetColor1Green(), GetColor1Blue());
        ApplySelectionColor();
        glLoadName(GLuint(GetElementNumber()));
        DrawFloorBox(double(GetLength()), double(GetHeight()), double(GetWidth()), solid);
    }
    glPopMatrix();
}

void CGLBrelEditLocationBox::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) {
    ShowElementContextMenu(kContextPopup);
}

// Request 1 clears both marks, 8 sets the exchange mark and drops invalid, and any other value,
// such as the menu's 0, sets invalid and drops the exchange mark. Without a parent crane of the
// expected kind only the box itself changes.
void CGLBrelEditLocationBox::SetLocationState(int request) {
    int state = m_nLocationState;
    if (request == 1) state &= ~kMarks;
    else if (request == 8) state = (state & ~kInvalid) | kExchangeShelf;
    else state = (state & ~kExchangeShelf) | kInvalid;
    // Only the low byte is replaced; higher bits of the state are kept.
    m_nLocationState = (m_nLocationState & ~0xFF) | (state & 0xFF);
    auto* crane = DynamicDownCast<CGLBrelMultiCrane>(GetParent());
    if (!crane) return;
    const int marks = m_nLocationState & 0xFF;
    const int bank = GetBank(), bay = GetBay(), level = GetLevel();
    WriteMarks(*crane, bank, bay, level, marks);
    // Marking a cell invalid stays with that cell; only the valid and exchange requests go on to
    // the partner.
    if (!crane->IsDoubleRack() || (request != 1 && request != 8)) return;
    // Pairs bank 1 with 3 and 2 with 4, in either direction.
    const int partner = bank >= 3 ? bank - 2 : bank + 2;
    // An exchange mark replaces whatever mark the partner had, even invalid. A valid request
    // clears the partner only if it carries the exchange mark alone, so a partner marked invalid
    // stays invalid.
    if (request == 8) WriteMarks(*crane, partner, bay, level, marks);
    else if ((crane->GetCellStatus(partner, bay, level) & kMarks) == kExchangeShelf)
        WriteMarks(*crane, partner, bay, level, marks);
}
