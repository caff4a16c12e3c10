#include "report/body_state.h"
#include "report/body_steps.h"
#include "report/report.h"

namespace trelvio {

void ReadCrdResults(TZidUduReport&, BodyState&) {}
QStringList CoordinateListLines(TZidUduReport&) { return {}; }

} // namespace trelvio
