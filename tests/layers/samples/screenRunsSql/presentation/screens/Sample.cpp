#include "kit/DataTableView.h"
#include "platform/sql/Query.h"
