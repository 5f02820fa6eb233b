#include "data/database/tables/Products.h"
#include "kit/DataTableView.h"
#include "providers/products/ProductProviders.h"

#include <QLabel>
