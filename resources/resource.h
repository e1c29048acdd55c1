// Resource numbers of Vantrel, shared by its resource script and the code that loads them (the
// style values the script needs are in rcstyles.h).
#pragma once

#define IDS_TITLE 1
#define IDS_CLASS_NAME 2
#define IDS_OK 103
#define IDS_HELP 104
#define IDI_VANTREL 101
#define IDR_MENU 102
#define IDR_MENU_BAR 102
#define IDR_ACCELERATORS 2
#define IDD_ABOUT 105
#define IDC_ABOUT_ICON 201
#define IDC_ABOUT_VERSION 202
#define IDC_ABOUT_NOTICE 203
#define IDB_SPRITES 129

#define CMD_QUIT 40000
#define CMD_HELP_MENU 40001
#define CMD_ABOUT_BOX 40002
