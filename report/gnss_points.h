#pragma once

#include <QString>

namespace trelvio {

class TZidUduReport;
struct BodyState;
struct WalkPosition;

struct ObservationState {
};

// Record handlers, called by the walk in its order of tag tests.
void HandleEP(TZidUduReport& report, BodyState& state, const WalkPosition& pos);
void HandleGQ(TZidUduReport& report, BodyState& state, const WalkPosition& pos);
void HandleCV(TZidUduReport& report, BodyState& state, const WalkPosition& pos);
void HandleBL(TZidUduReport& report, BodyState& state, const WalkPosition& pos);
void HandleGS(TZidUduReport& report, BodyState& state, const WalkPosition& pos);
void HandleGnssComment(TZidUduReport& report, BodyState& state, const WalkPosition& pos);

} // namespace trelvio
