/*
 * Defines the program-wide printing values declared in print_values.h, each starting empty or at
 * zero.
 */
#include "printing/print_values.h"

int SecondTemplateIndex = 0;
std::wstring DiscTrayPaperName;
CxImage CoverImage;
CxImage SecondImage;
