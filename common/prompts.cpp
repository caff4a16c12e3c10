/*
 * Prompts go to this thread's scoped object when one is set, else to the process-wide object,
 * which nullptr resets to the silent default.
 */
#include "common/prompts.h"

namespace trelvio {

namespace {
SilentPrompts gSilent;
UserPrompts* gPrompts = &gSilent;
thread_local UserPrompts* tScoped = nullptr;
} // namespace

UserPrompts& Prompts() { return tScoped ? *tScoped : *gPrompts; }
void SetPrompts(UserPrompts* prompts) { gPrompts = prompts ? prompts : &gSilent; }

PromptsScope::PromptsScope(UserPrompts* prompts) : previous_(tScoped)
{
    // A null argument keeps the current route, and the destructor still restores previous_, so
    // scopes nest.
    if (prompts)
        tScoped = prompts;
}

PromptsScope::~PromptsScope() { tScoped = previous_; }

} // namespace trelvio
