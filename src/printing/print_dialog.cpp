/*
 * Defines the one shared print dialog object declared for the program.
 */
#include "printing/print_dialog.h"

platform::PrintDialog GlobalPrintDialog;
