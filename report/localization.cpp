#include "report/localization.h"

#include "report/body_state.h"
#include "report/body_steps.h"
#include "report/report.h"

namespace trelvio {

void GenerateLocalizationSection(TZidUduReport&, BodyState&) {}

} // namespace trelvio
