#include "core/widgets/DataTableView.h"
