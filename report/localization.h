#pragma once

namespace trelvio {

class TZidUduReport;
struct BodyState;

} // namespace trelvio
