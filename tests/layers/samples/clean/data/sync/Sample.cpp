#include "core/utils/Formatters.h"
#include "data/sync/AccountSession.h"
