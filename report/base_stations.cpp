#include "report/base_stations.h"

#include "report/body_state.h"
#include "report/report.h"

namespace trelvio {

void HandleBP(TZidUduReport&, BodyState&, const WalkPosition&) {}
void HandleAH(TZidUduReport&, BodyState&, const WalkPosition&) {}
void HandleLS(TZidUduReport&, BodyState&, const WalkPosition&) {}
void HandleRG(TZidUduReport&, BodyState&, const WalkPosition&) {}
void HandleBaseComment(TZidUduReport&, BodyState&, const WalkPosition&) {}

} // namespace trelvio
