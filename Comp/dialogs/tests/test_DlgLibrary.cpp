/*
 * Checks how the dialog library starts, shuts down and registers its window classes, and how it
 * stores pointers as window properties. One test loads a second module that has its own library
 * state, to show that this state is separate per module while the window classes are shared by the
 * process. Nothing here truly stops the library, so the tests do not depend on their order.
 */
#include "DlgLibrary.h"
#include "ProgressBarWnd.h"
#include "SpinnerWnd.h"

#include "DialogLibraryFixture.h"
#include "DialogTestKit.h"
#include "WindowUtil.h"

#include <gtest/gtest.h>

namespace {

// Read before main, before any test could start the library.
const BOOL g_initializedAtLoad = TDM_IsInitialized();

const char* const kClasses[] = {TDM_SPINNER_CLASS, TDM_SPINNER_HORIZ_CLASS,
                                TDM_PROGRESSBAR_CLASS};

// The instance argument lets a test look a class up on behalf of either module.
HWND CreateChild(const char* className, HWND parent, HINSTANCE instance)
{
    return CreateWindowExA(0, className, "", WS_CHILD | WS_VISIBLE, 5, 5, 40, 20, parent, NULL,
                           instance, NULL);
}

TEST(DialogLibrary, InitializedOnlyAfterStartUp)
{
    EXPECT_FALSE(g_initializedAtLoad);
    EXPECT_TRUE(TDM_Initialize(GetModuleHandleA(NULL)));
    EXPECT_TRUE(TDM_IsInitialized());
    EXPECT_EQ(GetModuleHandleA(NULL), TDM_GetLibraryModule());
}

TEST(DialogLibrary, ShutDownReleasesNothing)
{
    StartDialogLibrary();
    // Both calls report success yet leave the classes registered, which the loop proves by
    // creating a window of each class afterwards.
    EXPECT_EQ(1, TDM_Cleanup(GetModuleHandleA(NULL)));
    EXPECT_EQ(1, TDM_UnregisterControlClasses());
    TestWindow parent(WS_OVERLAPPEDWINDOW, 0, 0, 200, 100);
    for (const char* name : kClasses) {
        HWND window = CreateChild(name, parent, GetModuleHandleA(NULL));
        EXPECT_TRUE(window != NULL) << name;
        DestroyWindow(window);
    }
}

// The first module to register a class serves every module of the process.
TEST(DialogLibrary, ClassesServeEveryModule)
{
    StartDialogLibrary();
    HMODULE other = LoadLibraryA("dialogs_testmodule.dll");
    ASSERT_TRUE(other != NULL);
    auto initialize = (BOOL(*)())(void*)GetProcAddress(other, "ModuleInitialize");
    auto libraryModule = (HINSTANCE(*)())(void*)GetProcAddress(other, "ModuleLibraryModule");
    auto repeatRate = (int (*)(HWND))(void*)GetProcAddress(other, "ModuleSpinnerRepeatRate");
    ASSERT_TRUE(initialize && libraryModule && repeatRate);
    EXPECT_TRUE(initialize());
    // Each module remembers itself as the library module. Starting the second one must not change
    // the answer the first one gives.
    EXPECT_EQ(other, libraryModule());
    EXPECT_EQ(GetModuleHandleA(NULL), TDM_GetLibraryModule());

    TestWindow parent(WS_OVERLAPPEDWINDOW, 0, 0, 200, 100);
    for (HINSTANCE instance : {(HINSTANCE)GetModuleHandleA(NULL), (HINSTANCE)other}) {
        for (const char* name : kClasses) {
            HWND window = CreateChild(name, parent, instance);
            ASSERT_TRUE(window != NULL) << name;
            // Read from the class, not from the window. Its address must lie in the program, even
            // when the window is created for the other module, because the program registered the
            // class first.
            void* procedure = (void*)GetClassLongPtrA(window, GCLP_WNDPROC);
            EXPECT_EQ(GetModuleHandleA(NULL), TSU_GetModuleFromAddress(procedure)) << name;
            if (name != TDM_PROGRESSBAR_CLASS) {
                // The second module asks a spinner whose procedure runs in the first, so both must
                // agree on how to reach the spinner's settings.
                EXPECT_EQ(20, repeatRate(window)) << name;
            }
            DestroyWindow(window);
        }
    }
    FreeLibrary(other);
}

TEST(DialogLibrary, AppCommandMessageIsTheRegisteredName)
{
    EXPECT_NE(0u, TDM_GetAppCommandMessage());
    // Windows gives the same number for the same name, so equality proves which name was
    // registered.
    EXPECT_EQ(RegisterWindowMessageA("TessAppCommand"), TDM_GetAppCommandMessage());
}

TEST(DialogLibrary, WindowProperties)
{
    TestWindow window(WS_OVERLAPPEDWINDOW, 0, 0, 100, 100);
    EXPECT_TRUE(TDM_GetDlgObject(window) == NULL);
    int object = 0;
    EXPECT_TRUE(TDM_SetDlgObject(window, &object));
    EXPECT_EQ(&object, TDM_GetDlgObject(window));
    // The dialog object is an ordinary window property, so the general getter finds it under this
    // name.
    EXPECT_EQ(&object, TDM_GetWindowProp(window, "TessDlgParam"));
    TDM_RemoveDlgObject(window);
    EXPECT_TRUE(TDM_GetDlgObject(window) == NULL);

    EXPECT_TRUE(TDM_SetWindowProp(window, TDM_OLD_WNDPROC_PROP, (HANDLE)&object));
    // Read with the plain Windows call, which ties the constant to its actual text. The address of
    // object serves only as a value to recognise.
    EXPECT_EQ((HANDLE)&object, GetPropA(window, "TDM_OldWndProc"));
    EXPECT_EQ((HANDLE)&object, TDM_RemoveWindowProp(window, TDM_OLD_WNDPROC_PROP));
    EXPECT_TRUE(TDM_GetWindowProp(window, TDM_OLD_WNDPROC_PROP) == NULL);
}

}  // namespace
