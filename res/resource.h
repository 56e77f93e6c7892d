#pragma once
// Resource numbers of the program.

// Strings
#define IDS_ABOUTBOX        101
#define IDS_PASSLIST_FILE   102
#define IDS_WINDOW_TITLE    103
#define IDS_TRAY_TIP        104
#define IDS_BUSY_TITLE      105

// Dialogs, menu, icons
#define IDD_ABOUTBOX        100
#define IDD_MAIN            102
#define IDD_ADD_HISTORY     135
#define IDD_COMMAND         136
#define IDD_PROGRESS        137
#define IDD_OPTIONS         138
#define IDR_MAIN_MENU       131
#define IDI_MAIN            129
#define IDI_BUSY            130

// Commands: menu bar of the main window, its system-menu item, and the
// framework's help command.
#define IDM_ABOUT           132
#define IDM_CLEAR_HISTORY   134
#define IDM_OPTIONS         140
#define IDM_SENDTO          141
// The drop box's context menu
#define IDM_PASTE           142
#define IDM_PICK_FILES      143
#define IDM_PICK_FOLDERS    144
#define IDR_DROP_MENU       145
#define IDM_ABOUTBOX        0x0010
#define ID_HELP             57670

// Main window
#define IDC_DROPBOX         1000
#define IDC_PASS            1001
#define IDC_FILENAME        1002
#define IDC_SINGLES         1004
#define IDC_OUTDIR          1006
#define IDC_BROWSE          1007
#define IDC_OUT_FOLDER      1008
#define IDC_OUT_BESIDE      1009
#define IDC_OUT_DESKTOP     1010
#define IDC_TRAY            1011
#define IDC_HISTORY         1013
#define IDC_HISTORY_DELETE  1014
#define IDC_HISTORY_ADD     1015
#define IDC_MSG             1032
#define IDC_AUTOFINISH      1034

#define IDC_ENCRYPTION      1050
#define IDC_UTF8_NAMES      1051
#define IDC_GENERATE        1060
#define IDC_PASS_NOTE       1062

// Hidden labels: what screen readers read for a control without text of
// its own, placed just before it.
#define IDC_OUTDIR_LABEL        1080
#define IDC_HISTORY_LABEL       1081
#define IDC_PROGRESS_BAR_LABEL  1082
#define IDC_CMD_PASS_LABEL      1083
#define IDC_CMD_ENCRYPTION_LABEL 1084
#define IDC_HISTORY_PASS_LABEL  1085
#define IDC_CMD_OUTDIR_LABEL    1086

// Add-password dialog
#define IDC_HISTORY_PASS    1016

// Command-line dialog
#define IDC_CMD_OUTDIR      1017
#define IDC_CMD_BROWSE      1021
#define IDC_CMD_TRAY        1025
#define IDC_CMD_SINGLES     1026
#define IDC_CMD_START       1027
#define IDC_CMD_FILENAME    1029
#define IDC_CMD_PASS        1031
#define IDC_CMD_MSG         1033
#define IDC_CMD_ENCRYPTION  1052
#define IDC_CMD_UTF8_NAMES  1053
#define IDC_CMD_GENERATE    1061
#define IDC_CMD_PASS_NOTE   1063

// Options window
#define IDC_OPT_CHECK           1064
#define IDC_OPT_LEFTOVERS       1065
#define IDC_OPT_LEFTOVERS_NOTE  1066
#define IDC_OPT_OPEN_FOLDER     1067
#define IDC_OPT_SENDTO          1068

// Progress window
#define IDC_PROGRESS_ITEM     1040
#define IDC_PROGRESS_FILE     1041
#define IDC_PROGRESS_BAR      1042
#define IDC_PROGRESS_PERCENT  1043
#define IDC_PROGRESS_BYTES    1044
#define IDC_PROGRESS_TIME     1045

// About box links
#define IDC_LINK_HOME       1036
#define IDC_LINK_HELP_HOME  1037
#define IDC_LINK_MAIL       1038
#define IDC_LINK_HELP_MAIL  1039

#ifndef IDC_STATIC
#define IDC_STATIC          (-1)
#endif
