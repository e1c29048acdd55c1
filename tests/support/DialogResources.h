// Dialog templates as the resource compiler writes them: the About box (caption OK button, an
// icon and two lines of text) and a box with a default push button.
#pragma once

#include "tests/support/ResourceImage.h"

#include <windows.h>

namespace restest {

inline void staticControl(Bytes& data, DWORD style, short x, short y, short width, short height,
                          WORD id) {
    data.align4().dword(WS_CHILD | WS_VISIBLE | style).dword(0);
    data.word(x).word(y).word(width).word(height).word(id).ordinal(0x0082);
}

inline std::vector<std::uint8_t> aboutTemplate() {
    Bytes data;
    data.dword(0x80C00048).dword(WS_EX_CAPTIONOKBTN).word(3);
    data.word(0).word(0).word(156).word(129);
    data.word(0).word(0).string(u"About Vantrel").word(8).string(u"MS Sans Serif");
    staticControl(data, SS_ICON | SS_REALSIZEIMAGE, 12, 12, 21, 20, 201);
    data.ordinal(101).word(0);
    staticControl(data, SS_NOPREFIX | WS_GROUP, 12, 36, 70, 8, 202);
    data.string(u"Vantrel Version 1.0").word(0);
    staticControl(data, WS_GROUP, 12, 48, 66, 8, 203);
    data.string(u"Pop them all").word(0);
    return data.data;
}

// A box with the caption OK button and one default push button of the given id.
inline std::vector<std::uint8_t> defaultButtonTemplate(WORD id) {
    Bytes data;
    data.dword(0x80C00048).dword(WS_EX_CAPTIONOKBTN).word(1);
    data.word(0).word(0).word(156).word(129);
    data.word(0).word(0).string(u"Choose").word(8).string(u"MS Sans Serif");
    data.align4().dword(WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON).dword(0);
    data.word(12).word(12).word(50).word(14).word(id).ordinal(0x0080);
    data.string(u"Go").word(0);
    return data.data;
}

} // namespace restest
