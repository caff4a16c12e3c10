#include "report/calibration.h"

#include "report/body_state.h"
#include "report/report.h"

namespace trelvio {

void HandleCT(TZidUduReport&, BodyState&, const WalkPosition&) {}
void HandleRP(TZidUduReport&, BodyState&, const WalkPosition&) {}
void HandleGR(TZidUduReport&, BodyState&, const WalkPosition&) {}

} // namespace trelvio
