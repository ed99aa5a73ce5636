#pragma once
// The handlers of the OK (1), Cancel (2) and Apply (12321) commands that the rule sheets share:
// each hands the command to the sheet's own OK, cancel or apply operation and does nothing else.
// They answer what the operation answers.
class CGeneralDialog;

int ForwardOKCommand(CGeneralDialog& sheet);
int ForwardCancelCommand(CGeneralDialog& sheet);
int ForwardApplyCommand(CGeneralDialog& sheet);
