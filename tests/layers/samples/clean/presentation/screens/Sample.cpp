#include "core/widgets/DataTableView.h"
#include "data/database/tables/Products.h"
#include "providers/ProductProviders.h"

#include <QLabel>
