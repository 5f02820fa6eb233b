#include "core/widgets/DataTableView.h"
#include "data/database/tables/Products.h"
#include "providers/products/ProductProviders.h"

#include <QLabel>
