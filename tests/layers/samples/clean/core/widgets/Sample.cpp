#include "core/widgets/PickerItemModel.h"
#include "platform/state/AsyncValue.h"
