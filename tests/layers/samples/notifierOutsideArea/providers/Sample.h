#include "platform/state/StateNotifier.h"
#include "providers/DatabaseProviders.h"
