#include "report/report.h"

namespace trelvio {

void TZidUduReport::GenerateAvCoordReport() {}

} // namespace trelvio
