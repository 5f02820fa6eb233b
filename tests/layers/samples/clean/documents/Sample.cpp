#include "data/repositories/InvoiceWithLines.h"
#include "gui/pdf/PdfPage.h"
