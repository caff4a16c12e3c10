#include "report/job_setup.h"

#include "report/body_steps.h"

namespace trelvio {

bool IsNetworkStream(const QString&) { return false; }

} // namespace trelvio
