#pragma once

#include <QString>

namespace trelvio {

class TZidUduReport;
struct BodyState;
struct WalkPosition;

struct CalibrationState {
};

} // namespace trelvio
