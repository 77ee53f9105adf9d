// Compiled only so that its target holds the precompiled headers the others reuse
// (cmake/BrensoTargets.cmake); a test holder is an executable, so it has a main.
int main() { return 0; }
