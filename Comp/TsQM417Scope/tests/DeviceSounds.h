/*
 * Replaces the user's connect and disconnect sounds with two known file names before a test and
 * puts the earlier state back after it. SetUp notes for each event whether a sound could be read,
 * and TearDown uses that note to choose between writing the old sound and deleting the event's
 * key. Tests poll the current value through Sound and call ExpectOriginals once the call they
 * watch has returned.
 */
#pragma once
// The Windows device sounds with known files for the length of a test; what was there before
// comes back at the end.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "ShellEvents.h"

class DeviceSounds : public ::testing::Test {
protected:
    static constexpr const char* kEvents[2] = {"DeviceConnect", "DeviceDisconnect"};
    static constexpr const char* kSounds[2] = {"connect.wav", "disconnect.wav"};

    static std::string Sound(const char* event)
    {
        char sound[MAX_PATH];
        GetDefaultEventSound(event, sound, sizeof(sound));
        return sound;
    }
    void SetUp() override
    {
        for (int i = 0; i < 2; ++i) {
            had[i] = GetDefaultEventSound(kEvents[i], before[i], MAX_PATH) != FALSE;
            HKEY key = NULL;
            // Makes the key if it is absent and opens it otherwise. The old sound is read first,
            // so had describes the state before this.
            RegCreateKeyExA(HKEY_CURRENT_USER, (EventKey(kEvents[i]) + "\\.Current").c_str(), 0, NULL, 0,
                            KEY_ALL_ACCESS, NULL, &key, NULL);
            RegCloseKey(key);
            ASSERT_TRUE(SetDefaultEventSound(kEvents[i], kSounds[i]));
        }
    }
    void TearDown() override
    {
        for (int i = 0; i < 2; ++i) {
            if (had[i])
                SetDefaultEventSound(kEvents[i], before[i]);
            else
                RegDeleteTreeA(HKEY_CURRENT_USER, EventKey(kEvents[i]).c_str());
        }
    }
    void ExpectOriginals()
    {
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(kSounds[i], Sound(kEvents[i])) << kEvents[i];
    }

private:
    static std::string EventKey(const char* event)
    {
        return std::string("AppEvents\\Schemes\\Apps\\.Default\\") + event;
    }

    bool had[2] = {};
    char before[2][MAX_PATH] = {};
};
