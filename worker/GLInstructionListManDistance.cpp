// The distances a worker walked for each job manager, as the worker distance chart and its CSV file
// show them.
#include "fw/ui/DialogControl.h"
#include "worker/GLInstructionListMan.h"

void CGLInstructionListMan::DrawDistanceRows(ControlPicture& dc, int& y, double& maximum, int& width) {
    m_gotoAction.DrawDistanceChart(dc, y, GetName(), maximum, width);
}

void CGLInstructionListMan::WriteDistanceLines(std::ostream& file) {
    m_gotoAction.WriteDistances(GetName(), file);
}
