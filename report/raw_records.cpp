#include "report/body_state.h"
#include "report/body_steps.h"
#include "report/report.h"

namespace trelvio {

void BuildDeletedPointList(TZidUduReport&, BodyState&) {}
void WalkRawLines(TZidUduReport&, BodyState&) {}

} // namespace trelvio
