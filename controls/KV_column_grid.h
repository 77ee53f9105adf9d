#pragma once
// The grid with a column model. So far only the setting that all column grids share.

class KV_column_grid {
public:
    // While set, column captions pass through the library's text callback.
    static bool EnableColumnLocalization;
};
