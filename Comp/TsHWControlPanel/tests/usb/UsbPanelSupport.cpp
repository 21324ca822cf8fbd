/*
 * Drives the substitute USB manager with text commands and reads its log back. Every command goes
 * through SimUsb, which records a refusal as a test failure but still returns the reply. Reports
 * are sent as hex text, and log lines come back as timed events, in the order logged.
 */
#include "UsbPanelSupport.h"

#include <stdio.h>
#include <stdlib.h>

#include <gtest/gtest.h>

#include "SimAmplifierControl.h"

std::string SimUsb(const std::string& command)
{
    bool ok = false;
    std::string reply = SimAmplifier(command, &ok);
    EXPECT_TRUE(ok) << command << ": " << reply;
    return reply;
}

void QueueReport(const char* serial, const BYTE* payload, size_t size, int count, DWORD delayMs)
{
    std::string hex;
    char pair[4];
    for (size_t i = 0; i < size; ++i) {
        snprintf(pair, sizeof pair, "%02X", payload[i]);
        hex += pair;
    }
    SimUsb("input serial=" + std::string(serial) + ";bytes=" + hex + ";count=" + std::to_string(count) +
           ";delay=" + std::to_string(delayMs));
}

std::vector<SimEvent> SimEvents(const std::string& event)
{
    std::vector<SimEvent> events;
    const std::string log = SimUsb("log");
    size_t at = 0;
    for (size_t end; (end = log.find('\n', at)) != std::string::npos; at = end + 1) {
        const std::string line = log.substr(at, end - at);
        char name[32] = "", serial[32] = "";
        double ms = 0;
        int used = 0;
        // %n stores where the detail starts and is not counted in the result, so three fields are
        // enough. It stays 0 when the scan stops before it, and the detail is then empty.
        if (sscanf(line.c_str(), "%lf %31s %31s %n", &ms, name, serial, &used) >= 3 && event == name)
            events.push_back({ms, name, used > 0 ? line.substr(used) : ""});
    }
    return events;
}
