#pragma once
// The wall-clock instants (UTC) at which a benchmark's timer reported missed ticks, so that they
// can be laid beside scripts/stall-probe.py's machine stalls of the same run. Room is reserved up
// front and the log stops at it, so that noting a miss never allocates. A log can be saved to a
// file and read back, so that a benchmark can compare the misses of a program it started.
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>

#include <vector>

// A log's misses split by the length of the gap each came in. A gap of many ticks at once is the
// machine stopping the thread's processor (the host of these virtual machines stops a processor
// for about 100 ms, 12 ticks); what a program's own work costs comes in gaps of a tick or two.
struct MissedTickSplit {
    long stallMisses = 0;   // in gaps of the stall length or more
    long stalls = 0;        // such gaps
    long otherMisses = 0;   // in shorter gaps
};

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
            SYSTEMTIME now;
            GetSystemTime(&now);
            m_entries.push_back({MsOfDay(now), missedSoFar - m_seen});
        }
        m_seen = missedSoFar;
    }

    // The running count last noted.
    LONG Seen() const { return m_seen; }

    // Misses in gaps of at least stallTicks ticks, and the rest.
    MissedTickSplit Split(long stallTicks) const
    {
        MissedTickSplit split;
        for (const Entry& e : m_entries) {
            if (e.count >= stallTicks) {
                split.stallMisses += e.count;
                ++split.stalls;
            } else {
                split.otherMisses += e.count;
            }
        }
        return split;
    }

    // A line an entry: milliseconds of the day (UTC) and the misses.
    bool Save(const char* path) const
    {
        FILE* file = fopen(path, "w");
        if (file == NULL)
            return false;
        for (const Entry& e : m_entries)
            fprintf(file, "%ld %ld\n", e.msOfDay, e.count);
        return fclose(file) == 0;
    }

    bool Load(const char* path)
    {
        FILE* file = fopen(path, "r");
        if (file == NULL)
            return false;
        m_entries.clear();
        Entry entry;
        while (fscanf(file, "%ld %ld", &entry.msOfDay, &entry.count) == 2 && m_entries.size() < m_entries.capacity())
            m_entries.push_back(entry);
        fclose(file);
        return true;
    }

    // This log's gaps of stallTicks or more that the other log also has within windowMs: the
    // stalls that stopped both programs' processors at once.
    long SharedStalls(const CMissedTickLog& other, long stallTicks, long windowMs) const
    {
        long shared = 0;
        for (const Entry& e : m_entries) {
            if (e.count < stallTicks)
                continue;
            for (const Entry& o : other.m_entries)
                if (o.count >= stallTicks && labs(o.msOfDay - e.msOfDay) <= windowMs) {
                    ++shared;
                    break;
                }
        }
        return shared;
    }

    void Print() const
    {
        printf("missed ticks at (UTC):%s\n", m_entries.empty() ? " none" : "");
        for (const Entry& e : m_entries)
            printf("  %02ld:%02ld:%02ld.%03ld  %ld\n", e.msOfDay / 3600000, e.msOfDay / 60000 % 60,
                   e.msOfDay / 1000 % 60, e.msOfDay % 1000, e.count);
        fflush(stdout);
    }

private:
    static long MsOfDay(const SYSTEMTIME& t)
    {
        return ((t.wHour * 60L + t.wMinute) * 60L + t.wSecond) * 1000L + t.wMilliseconds;
    }

    struct Entry {
        long msOfDay;   // UTC
        long count;
    };
    std::vector<Entry> m_entries;
    LONG m_seen = 0;
};
