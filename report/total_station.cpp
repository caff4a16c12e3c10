#include "report/total_station.h"

#include "report/body_state.h"
#include "report/report.h"

namespace trelvio {

void HandleStationLS(TZidUduReport&, BodyState&, const WalkPosition&) {}
void HandleOC(TZidUduReport&, BodyState&, const WalkPosition&) {}
void HandleBK(TZidUduReport&, BodyState&, const WalkPosition&) {}
void HandleSS(TZidUduReport&, BodyState&, const WalkPosition&) {}
void HandleSP(TZidUduReport&, BodyState&, const WalkPosition&) {}
void HandleDE(TZidUduReport&, BodyState&, const WalkPosition&) {}
void HandleOF(TZidUduReport&, BodyState&, const WalkPosition&) {}
void HandleStationComment(TZidUduReport&, BodyState&, const WalkPosition&) {}

} // namespace trelvio
