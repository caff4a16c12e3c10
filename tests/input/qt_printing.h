#pragma once
// Qt string printers for gtest live in one place for every test program.
#include "qt_printers.h"
