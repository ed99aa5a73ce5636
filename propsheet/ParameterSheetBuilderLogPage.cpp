// The builder's row of the data-log page: the log variable of the element.
#include "propsheet/ParameterSheetBuilder.h"

void CParameterSheetBuilder::SetLogVariable(UINT id, const char* name, int* variable) {
    LoadLabel(m_strLogVariableLabel, id, name);
    Bind(m_logVariable, &m_nLogVariableValue, variable);
}
