/*
 * One process-wide state, built on first use and reset by assigning defaults.
 */
#include "common/workflow.h"

namespace trelvio {

WorkflowState& Workflow()
{
    static WorkflowState state;
    return state;
}

void ResetWorkflow() { Workflow() = WorkflowState{}; }

} // namespace trelvio
