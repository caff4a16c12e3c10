#include "common/prompts.h"

namespace trelvio {

namespace {
SilentPrompts gSilent;
UserPrompts* gPrompts = &gSilent;
} // namespace

UserPrompts& Prompts() { return *gPrompts; }
void SetPrompts(UserPrompts* prompts) { gPrompts = prompts ? prompts : &gSilent; }

} // namespace trelvio
