#include "quality/quality_control.h"
