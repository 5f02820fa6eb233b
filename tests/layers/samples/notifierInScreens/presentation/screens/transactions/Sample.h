#include "kit/FormField.h"
#include "platform/state/StateNotifier.h"
