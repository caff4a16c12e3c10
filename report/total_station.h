#pragma once

#include <QString>

namespace trelvio {

class TZidUduReport;
struct BodyState;
struct WalkPosition;

struct StationState {
};

// Record handlers, called by the walk in its order of tag tests.
void HandleStationLS(TZidUduReport& report, BodyState& state, const WalkPosition& pos);
void HandleOC(TZidUduReport& report, BodyState& state, const WalkPosition& pos);
void HandleBK(TZidUduReport& report, BodyState& state, const WalkPosition& pos);
void HandleSS(TZidUduReport& report, BodyState& state, const WalkPosition& pos);
void HandleSP(TZidUduReport& report, BodyState& state, const WalkPosition& pos);
void HandleDE(TZidUduReport& report, BodyState& state, const WalkPosition& pos);
void HandleOF(TZidUduReport& report, BodyState& state, const WalkPosition& pos);
void HandleStationComment(TZidUduReport& report, BodyState& state, const WalkPosition& pos);

} // namespace trelvio
