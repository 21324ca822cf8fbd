/* Holds the Wine session's desktop for as long as the session lasts.
 *
 * Wine ends the desktop's process (explorer) about a second after the last program that uses the
 * desktop ends, and starts it again for the next one. Test programs run one after another would
 * each start on a desktop that is being built or torn down; a program that keeps the desktop in
 * use spares them that. It waits until the session ends (wineserver -k ends it with the rest). */
#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show)
{
    (void)instance; (void)previous; (void)commandLine; (void)show;
    GetDesktopWindow();  /* joins the desktop, which keeps it in use */
    for (;;)
        Sleep(INFINITE);
}
