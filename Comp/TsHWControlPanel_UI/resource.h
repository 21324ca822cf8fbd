#pragma once
// Resources of the configuration library.
#define IDD_DIALBANK_PAGE 101
#define IDD_CONFIGURE_DIALBANK 102
#define IDI_DIALBANK_KNOB 102
#define IDI_DIALBANK_BUTTON 103

#define IDC_DIALBANK_DEFAULTS 3
#define IDC_DIALBANK_HELP 1008
#define IDC_DIALBANK_TABS 1035
