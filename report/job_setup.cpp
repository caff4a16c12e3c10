#include "report/job_setup.h"

#include "report/body_state.h"
#include "report/report.h"

#include "report/body_steps.h"

namespace trelvio {

bool IsNetworkStream(const QString&) { return false; }

void HandleJB(TZidUduReport&, BodyState&, const WalkPosition&) {}
void HandleES(TZidUduReport&, BodyState&, const WalkPosition&) {}
void HandlePJ(TZidUduReport&, BodyState&, const WalkPosition&) {}
void HandleDT(TZidUduReport&, BodyState&, const WalkPosition&) {}
void HandleHA(TZidUduReport&, BodyState&, const WalkPosition&) {}
void HandleVA(TZidUduReport&, BodyState&, const WalkPosition&) {}
void HandleCS(TZidUduReport&, BodyState&, const WalkPosition&) {}
void HandleEQ(TZidUduReport&, BodyState&, const WalkPosition&) {}
void HandleRX(TZidUduReport&, BodyState&, const WalkPosition&) {}
void HandleJobComment(TZidUduReport&, BodyState&, const WalkPosition&) {}

} // namespace trelvio
