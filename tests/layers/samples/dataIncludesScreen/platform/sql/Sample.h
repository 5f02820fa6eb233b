#include "kit/DataTableView.h"
