#include "propsheet/RuleSheetCommands.h"

#include "propsheet/GeneralDialog.h"

int ForwardOKCommand(CGeneralDialog& sheet) { return sheet.OnOKButton(); }

int ForwardCancelCommand(CGeneralDialog& sheet) { return sheet.OnCancelButton(); }

int ForwardApplyCommand(CGeneralDialog& sheet) { return sheet.OnApplyButton(); }
