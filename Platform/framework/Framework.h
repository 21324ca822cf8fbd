#pragma once
// The application framework: include this one header.
#include "CommandLineInfo.h"
#include "Controls.h"
#include "DataExchange.h"
#include "Dialog.h"
#include "Gdi.h"
#include "Geometry.h"
#include "MessageMap.h"
#include "PropertySheet.h"
#include "String.h"
#include "ToolTips.h"
#include "WinApp.h"
#include "Wnd.h"
