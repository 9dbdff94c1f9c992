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

// The settings dialog: the frame (133) and its pages in tab order. Template 135 (Wordlists)
// and its controls belong to the Wordlists page.
#define IDD_PAGE_KEYBOARD 137
#define IDD_PAGE_SPEECH 140
#define IDD_PAGE_APPEARANCE 141
#define IDD_PAGE_WORDLISTS 135
#define IDC_SETTINGS_APPLY 1065
#define IDC_SETTINGS_HELP 1044
#define IDC_SETTINGS_TAB 1234

// Keyboard page (137).
#define IDC_KEY_ENTER 1027
#define IDC_KEY_TAB 1032
#define IDC_KEY_SPACE 1038
#define IDC_KEY_INSERT_SPACE 1023
#define IDC_KEY_BACKSPACE_UNDO 1007
#define IDC_KEY_ESCAPE_UNDO 1015
#define IDC_KEY_USE_NUMBERS 1020
#define IDC_KEY_SINGLE_CLICK 138
#define IDC_KEY_NEXT_WORDS 1200

// Speech page (140).
#define IDC_SPEECH_ENABLE 1008
#define IDC_SPEECH_SELECTION 1034
#define IDC_SPEECH_ON_COMPLETE 1025
#define IDC_SPEECH_ALL 1030
#define IDC_SPEECH_DELAY_LABEL 1081
#define IDC_SPEECH_DELAY_TEXT 1090
#define IDC_SPEECH_DELAY 1040
#define IDC_SPEECH_MIN 1089
#define IDC_SPEECH_MAX 1093
#define IDC_SPEECH_UNAVAILABLE 1066

// Appearance page (141).
#define IDC_LOOK_LIST_FONT 1048
#define IDC_LOOK_LIST_BACK 1059
#define IDC_LOOK_LIST_SELECT 1063
#define IDC_LOOK_LIST_SAMPLE 1054
#define IDC_LOOK_HORIZONTAL 1016
#define IDC_LOOK_LIST_TRANSPARENT 1068
#define IDC_LOOK_LIST_ALPHA 1041
#define IDC_LOOK_SHOW_INLINE 1009
#define IDC_LOOK_INLINE_FONT 1045
#define IDC_LOOK_INLINE_BACK 1057
#define IDC_LOOK_INLINE_SAMPLE 1051
#define IDC_LOOK_FIXED_SIZE 1013
#define IDC_LOOK_BORDER 1071
#define IDC_LOOK_SAME_FONT 1021
#define IDC_LOOK_INLINE_TRANSPARENT 1073
#define IDC_LOOK_INLINE_ALPHA 1061
#define IDC_LOOK_INLINE_LEFT 1091
#define IDC_LOOK_INLINE_RIGHT 1092

// Wordlists page (135) and the word edit dialog (155).
#define IDD_WORD_EDIT 155
#define IDC_WL_AUTO_LEARN 1010
#define IDC_WL_SUFFIXES 1076
#define IDC_WL_HOW_MANY 1075
#define IDC_WL_MIN_LENGTH 1095
#define IDC_WL_ALIGN_NUMBERS 1026
#define IDC_WL_ALIGN_WORDS 1031
#define IDC_WL_ALIGN_CARET 1035
#define IDC_WL_FILES 1083
#define IDC_WL_WORDS 1084
#define IDC_WL_NEW 1043
#define IDC_WL_EDIT 1053
#define IDC_WL_DELETE 1047
#define IDC_WL_ADVANCED 1056
#define IDC_WL_EDIT_FILE 1050
#define IDC_WORD_EDIT_WORD 1053
#define IDC_WORD_EDIT_FREQUENCY 1085
