// What a press does on a control in link mode (labels, image containers):
// an empty address becomes the control's own text, and the address opens.
#pragma once
#include <string>

#include "platform/ui/input.h"

void OpenLinkOnPress(const platform::MouseEvent& e, bool isLink, std::wstring& url,
                     const std::wstring& text);
