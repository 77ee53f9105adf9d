#pragma once
// The root of the library's grids. So far only the setting that all grids share.

class KV_standard_grid {
public:
    // While set, rows sized to their content are laid out for touch use.
    static bool touchMode;
};
