// The window, dialog and static-control style values the resource script uses; the script is
// compiled without any system header.
#pragma once

#define WS_POPUP 0x80000000L
#define WS_CHILD 0x40000000L
#define WS_VISIBLE 0x10000000L
#define WS_CAPTION 0x00C00000L
#define WS_GROUP 0x00020000L
#define WS_EX_CAPTIONOKBTN 0x80000000L
#define DS_SETFONT 0x0040L
#define DS_FIXEDSYS 0x0008L
#define SS_LEFT 0x0000L
#define SS_ICON 0x0003L
#define SS_NOPREFIX 0x0080L
#define SS_REALSIZEIMAGE 0x0800L
