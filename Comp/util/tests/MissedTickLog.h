#pragma once
// The wall-clock instants (UTC) at which a benchmark's timer reported missed ticks, so that they
// can be laid beside scripts/stall-probe.py's machine stalls of the same run. Room is reserved up
// front and the log stops at it, so that noting a miss never allocates.
#include <windows.h>

#include <stdio.h>

#include <vector>

class CMissedTickLog {
public:
    explicit CMissedTickLog(size_t room = 4096) { m_entries.reserve(room); }

    // Misses counted before the measuring starts are not the run's.
    void Begin(LONG missedSoFar) { m_seen = missedSoFar; }

    // Called after each tick with the timer's running count of missed ticks.
    void Note(LONG missedSoFar)
    {
        if (missedSoFar <= m_seen)
            return;
        if (m_entries.size() < m_entries.capacity()) {
            Entry entry;
            GetSystemTime(&entry.when);
            entry.count = missedSoFar - m_seen;
            m_entries.push_back(entry);
        }
        m_seen = missedSoFar;
    }

    void Print() const
    {
        printf("missed ticks at (UTC):%s\n", m_entries.empty() ? " none" : "");
        for (const Entry& e : m_entries)
            printf("  %02u:%02u:%02u.%03u  %ld\n", e.when.wHour, e.when.wMinute, e.when.wSecond, e.when.wMilliseconds,
                   e.count);
        fflush(stdout);
    }

private:
    struct Entry {
        SYSTEMTIME when;
        LONG count;
    };
    std::vector<Entry> m_entries;
    LONG m_seen = 0;
};
