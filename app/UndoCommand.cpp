/*
 * Defines the run-time class information of CUndoCommand, with CObject as its base.
 */
#include "app/UndoCommand.h"

KX_IMPLEMENT_DYNAMIC(CUndoCommand, CObject)
