#pragma once
// The process-wide list of declared variables, in order of declaration.
#include "TsHWControlPanel_UI.h"

DialbankVariable* DialbankVariableHead();
