#include "data/sync/AccountSession.h"
#include "documents/PdfService.h"
