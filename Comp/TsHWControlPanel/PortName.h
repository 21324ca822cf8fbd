#pragma once
// Port names: a name that contains "COM" is a serial port, numbered by the decimal number after
// "COM" ("COM 3", "COM12"); any other name is a USB panel, which takes the number 9.
bool IsSerialPortName(const char* name);
int ComNumberOf(const char* name);
// "USB" and the serial string of a USB panel, cut to size.
void UsbPortName(const char* serial, char* name, int size);
