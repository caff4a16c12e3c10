#pragma once

#include <QString>

namespace trelvio {

class TZidUduReport;
struct BodyState;
struct WalkPosition;

struct BaseState {
};

struct AntennaState {
};

// Record handlers, called by the walk in its order of tag tests.
void HandleBP(TZidUduReport& report, BodyState& state, const WalkPosition& pos);
void HandleAH(TZidUduReport& report, BodyState& state, const WalkPosition& pos);
void HandleLS(TZidUduReport& report, BodyState& state, const WalkPosition& pos);
void HandleRG(TZidUduReport& report, BodyState& state, const WalkPosition& pos);
void HandleBaseComment(TZidUduReport& report, BodyState& state, const WalkPosition& pos);

} // namespace trelvio
