// A port monitor library stand-in: it names its part and nothing more.
extern "C" __attribute__((visibility("default"))) const char* PxPortMonitorPart();

const char* PxPortMonitorPart() { return PX_PORT_MONITOR_PART; }
