#include "report/gnss_points.h"

#include "report/body_state.h"
#include "report/report.h"

namespace trelvio {

void HandleEP(TZidUduReport&, BodyState&, const WalkPosition&) {}
void HandleGQ(TZidUduReport&, BodyState&, const WalkPosition&) {}
void HandleCV(TZidUduReport&, BodyState&, const WalkPosition&) {}
void HandleBL(TZidUduReport&, BodyState&, const WalkPosition&) {}
void HandleGS(TZidUduReport&, BodyState&, const WalkPosition&) {}
void HandleGnssComment(TZidUduReport&, BodyState&, const WalkPosition&) {}

} // namespace trelvio
