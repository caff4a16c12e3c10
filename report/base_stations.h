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

} // namespace trelvio
