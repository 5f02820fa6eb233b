#include "core/widgets/FormField.h"
#include "platform/state/StateNotifier.h"
