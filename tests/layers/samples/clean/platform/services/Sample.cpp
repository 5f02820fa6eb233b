#include "platform/services/AppLogger.h"
#include "platform/state/Providers.h"
