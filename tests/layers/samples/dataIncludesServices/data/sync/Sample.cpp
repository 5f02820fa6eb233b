#include "core/services/AuthService.h"
#include "data/sync/AccountSession.h"
