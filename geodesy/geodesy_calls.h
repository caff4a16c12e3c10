#pragma once
// What the report engine calls of the coordinate module: system slots, catalogue look-ups and
// the slot conversions (grid, geographic, geocentric).

#include "geodesy/coordinate_systems.h"
#include "geodesy/projections.h"
