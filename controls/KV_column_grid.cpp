#include "controls/KV_column_grid.h"

bool KV_column_grid::EnableColumnLocalization = false;
