#pragma once
// Lets the platform's window automation read the library's grids as the user sees them: the texts,
// colours and check boxes that the grids and their OnCellData handlers draw.

// Adds the reader; once is enough, more calls do nothing.
void add_grid_automation();
