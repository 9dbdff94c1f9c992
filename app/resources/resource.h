// Resource ids of Lexora.exe. Plain defines: shared by the resource script and the code.
#pragma once

#define IDI_LEXORA 1
#define IDI_DISABLED 144
#define IDI_ENABLED 153
#define IDB_SPLASH 156
#define IDD_ABOUT 104
#define IDD_SETTINGS 133
#define IDM_MENU_DISABLED 110
#define IDM_MENU_ENABLED 132
#define IDA_ACCELERATORS 146
// The list's context menus: for a word (Delete, Speak Word) and for a suffix (Speak Word).
#define IDM_MENU_WORD 158
#define IDM_MENU_SUFFIX 160

#define IDS_PROGRAM_TITLE 103
#define IDS_MAIN_CLASS 1096
#define IDS_INLINE_TITLE 109
#define IDS_INLINE_CLASS 106

// Controls of the About box.
#define IDC_ABOUT_ICON 2
#define IDC_ABOUT_VERSION 1067
#define IDC_ABOUT_NOTICE 1068
#define IDC_ABOUT_LOCATION_HEADING 1069
#define IDC_ABOUT_LOCATION 1070

// Menu commands; the same numbers as in shared/lexora_protocol.h, which windres cannot read.
#define IDM_CMD_ABOUT 105
#define IDM_CMD_EXIT 107
#define IDM_CMD_SETTINGS 32778
#define IDM_CMD_TOGGLE 32789
#define IDM_CMD_DELETE_WORD 32793
#define IDM_CMD_SPEAK_WORD 32795
