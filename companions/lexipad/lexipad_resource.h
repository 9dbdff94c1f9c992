// Resource ids of LEXIPAD.EXE. Plain defines: shared by the resource script and the code.
#pragma once

#define IDI_PAD 1
#define IDD_PAD 100

#define IDC_PAD_FILES 1001
#define IDC_PAD_FIND 1002
#define IDC_PAD_BY_WORD 1003
#define IDC_PAD_BY_FREQUENCY 1004
#define IDC_PAD_ENTRIES 1005
#define IDC_PAD_WORD 1006
#define IDC_PAD_FREQUENCY 1007
#define IDC_PAD_ADD 1008
#define IDC_PAD_CHANGE 1009
#define IDC_PAD_DELETE 1010
#define IDC_PAD_SAVE 1011
#define IDC_PAD_RELOAD 1012
#define IDC_PAD_STATUS 1013
