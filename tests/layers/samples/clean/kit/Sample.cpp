#include "kit/PickerItemModel.h"
#include "platform/state/AsyncValue.h"
