#include "data/repositories/AccountRepository.h"
#include "kit/PickerItemModel.h"
