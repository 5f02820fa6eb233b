#include "core/widgets/PickerItemModel.h"
#include "data/repositories/AccountRepository.h"
