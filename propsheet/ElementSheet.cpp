#include "propsheet/ElementSheet.h"

#include "core/GLElement.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"

int OpenElementSheet(CGLElement* element, const char* caption, const char* typeText,
                     const std::function<void(CParameterSheetBuilder&)>& addRows) {
    if (CGeneralDialog* open = element->GetPropertySheet()) {
        open->Activate();
        return 1;
    }
    auto* sheet = new CGeneralDialog(caption);
    auto* builder = new CParameterSheetBuilder(sheet, element);
    element->SetPropertySheet(sheet, builder);
    builder->SetGeneralPage(typeText, "OK");
    addRows(*builder);
    sheet->CreateModeless(nullptr);
    return 1;
}
