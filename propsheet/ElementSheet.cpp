#include "propsheet/ElementSheet.h"

#include "core/GLElement.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"

CParameterSheetBuilder* BeginElementSheet(CGLElement* element, const char* caption, const char* typeText) {
    if (CGeneralDialog* open = element->GetPropertySheet()) {
        open->Activate();
        return nullptr;
    }
    auto* sheet = new CGeneralDialog(caption);
    auto* builder = new CParameterSheetBuilder(sheet, element);
    element->SetPropertySheet(sheet, builder);
    builder->SetGeneralPage(typeText, "OK");
    return builder;
}

int OpenElementSheet(CGLElement* element, const char* caption, const char* typeText,
                     const std::function<void(CParameterSheetBuilder&)>& addRows) {
    CParameterSheetBuilder* builder = BeginElementSheet(element, caption, typeText);
    if (!builder) return 1;
    CGeneralDialog* sheet = element->GetPropertySheet();
    addRows(*builder);
    sheet->CreateModeless(nullptr);
    return 1;
}

bool EditPropertiesChangedModel(CGLElement* element) {
    if (!element->EditProperties()) return false;
    const CGeneralDialog* open = element->GetPropertySheet();
    return !(open && open->IsModeless());
}

void AddBoxSheetRows(CParameterSheetBuilder& b, float* length, float* height, float* width, int* visible) {
    b.SetDimension1(11448, "IDS_LENGTH", length, 1, 0);
    b.SetDimension2(11449, "IDS_HEIGHT", height, 1, 0);
    b.SetDimension3(11450, "IDS_WIDTH", width, 1, 0);
    b.SetColor1(11483, "IDS_COLOR");
    b.SetFormCheck2(11465, "IDS_VISIBLE", visible);
}
