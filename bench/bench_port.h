// bench_port.h -- the platform calls the benchmarks link instead of a port:
// the key poll (keys held as the benchmark says) and the two window-procedure
// defaults that the projection's source file brings along. No logging, no
// heap, so nothing of it shows in a frame's cost.
#pragma once

// Holds or releases a key for GetAsyncKeyState.
void BenchHoldKey(int virtualKey, bool down);
