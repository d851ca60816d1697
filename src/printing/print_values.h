// Program-wide values the printing code reads and writes beside the options.
#pragma once

#include <string>

#include "platform/image/kit.h"

extern int SecondTemplateIndex;         // template of the second image
extern std::wstring DiscTrayPaperName;  // the printer's disc-tray paper, as it names it

extern CxImage CoverImage;   // the main cover's picture
extern CxImage SecondImage;  // the second cover's picture
