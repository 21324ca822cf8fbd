#pragma once
// The benchmark's run through the driver's exports; the simulated device with serial 1 must be
// plugged in and taken by no other registration.
void RunExportsBench(unsigned blocks);
