#include "data/sync/AccountSession.h"
#include "platform/text/Formatters.h"
