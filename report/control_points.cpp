#include "report/report.h"

namespace trelvio {

void TZidUduReport::GenerateCtrlPtReport() {}

} // namespace trelvio
