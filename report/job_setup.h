#pragma once

#include <QString>

namespace trelvio {

class TZidUduReport;
struct BodyState;
struct WalkPosition;

struct JobSetupState {
};

// Record handlers, called by the walk in its order of tag tests.
void HandleJB(TZidUduReport& report, BodyState& state, const WalkPosition& pos);
void HandleES(TZidUduReport& report, BodyState& state, const WalkPosition& pos);
void HandlePJ(TZidUduReport& report, BodyState& state, const WalkPosition& pos);
void HandleDT(TZidUduReport& report, BodyState& state, const WalkPosition& pos);
void HandleHA(TZidUduReport& report, BodyState& state, const WalkPosition& pos);
void HandleVA(TZidUduReport& report, BodyState& state, const WalkPosition& pos);
void HandleCS(TZidUduReport& report, BodyState& state, const WalkPosition& pos);
void HandleEQ(TZidUduReport& report, BodyState& state, const WalkPosition& pos);
void HandleRX(TZidUduReport& report, BodyState& state, const WalkPosition& pos);
void HandleJobComment(TZidUduReport& report, BodyState& state, const WalkPosition& pos);

} // namespace trelvio
