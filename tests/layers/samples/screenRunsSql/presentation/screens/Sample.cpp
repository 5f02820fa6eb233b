#include "core/widgets/DataTableView.h"
#include "platform/sql/Query.h"
