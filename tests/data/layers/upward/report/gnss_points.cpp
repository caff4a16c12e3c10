#include "common/text.h"
#include "quality/quality_control.h"
