#pragma once

#include <QString>

namespace trelvio {

class TZidUduReport;
struct BodyState;
struct WalkPosition;

struct CalibrationState {
};

// Record handlers, called by the walk in its order of tag tests.
void HandleCT(TZidUduReport& report, BodyState& state, const WalkPosition& pos);
void HandleRP(TZidUduReport& report, BodyState& state, const WalkPosition& pos);
void HandleGR(TZidUduReport& report, BodyState& state, const WalkPosition& pos);

} // namespace trelvio
