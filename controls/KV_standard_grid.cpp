#include "controls/KV_standard_grid.h"

bool KV_standard_grid::touchMode = false;
