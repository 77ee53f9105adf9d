#pragma once
// Start-up and shut-down of the component library. Calls pair up; the library is started while
// more start-ups than shut-downs have been made.

void dxInitialize();
void dxFinalize();

// How many start-ups are not yet matched by a shut-down.
int dx_initialize_count();
