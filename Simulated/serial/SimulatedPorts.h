#pragma once
// The client side of the simulated COM ports (Simulated/serial/serial_ports.py), for test
// programs run with the ports' environment: steering a port's knob panel, reading what a port
// received and whether a program holds it.
#include <string>
#include <vector>

// Steering and watching the simulated ports (see Simulated/serial).
namespace SimPorts {
// Applies "COMn <verb> [argument]" lines and waits until the ports have taken them.
void Control(const std::string& lines);
// Every port back to its role at the start, with an empty log.
void ResetAll();
struct Command {
    double ms;            // on the ports' own clock
    std::string text;
};
std::vector<Command> Log(int port);
// Log lines whose text begins with "AT9".
std::vector<Command> PanelCommands(int port);
// "held", "free" or "unknown", as seen after this program's last action.
std::string Holding(int port);
}  // namespace SimPorts
