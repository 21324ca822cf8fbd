#pragma once
// Resource ids of the control program.

// The glider's drag cursor: a vertical double arrow with its hot spot at (16, 15).
#define IDC_GLIDER_CURSOR 330
