/*
 * Keeps WinApp.h out of Controls.h by looking up the resource module here.
 */
#include "Controls.h"

#include "WinApp.h"

HINSTANCE CAnimateCtrl::AfxResourceModule()
{
    return AfxGetResourceHandle();
}
