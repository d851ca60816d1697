#include "printing/cover_printer.h"

#include "printing/print_preview.h"

CoverPrinter::CoverPrinter(const CoverPrinterSource& source) : m_source(source) {}

// Out of line: the preview is complete only here.
CoverPrinter::~CoverPrinter() = default;
