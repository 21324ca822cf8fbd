#pragma once
// A window's placement kept in the profile settings: saved when the window closes, put back when
// it opens again unless the saved title strip lies on no display any more.
#include <windows.h>

static_assert(sizeof(WINDOWPLACEMENT) == 44, "placement record layout");

class CWindowPlacement : public WINDOWPLACEMENT {
public:
    CWindowPlacement();

    // Writes the five values, then "Saved"; the result of that last write.
    BOOL Save(const char* section, const char* profile) const;
    // FALSE, reading nothing more, unless "Saved" is present and true.
    BOOL Load(const char* section, const char* profile);
    // Takes the window's placement and saves it; with hiddenIfInvisible an invisible window is
    // saved as SW_HIDE. FALSE, saving nothing, when the placement cannot be read.
    BOOL Store(HWND window, const char* section, const char* profile, BOOL hiddenIfInvisible);
    // Loads and applies the placement; FALSE when nothing was saved or the title strip would lie
    // on no monitor (the window is left where it is). With keepHidden a hidden window (one still
    // being set up) only takes its place and stays hidden until its owner shows it.
    BOOL Restore(HWND window, const char* section, const char* profile, BOOL keepHidden = FALSE);
    BOOL SaveShowCmd(int showCmd, const char* section, const char* profile) const;
};
