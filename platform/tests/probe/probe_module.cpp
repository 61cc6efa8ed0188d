// A tiny shared library that the platform tests load to find by name.
extern "C" __attribute__((visibility("default"))) int PxProbeAnswer() { return 42; }
