#include "data/database/tables/Products.h"
#include "data/repositories/ContactWithBalance.h"
#include "kit/DataTableView.h"
#include "providers/ListReaderProviders.h"
#include "providers/products/ProductProviders.h"

#include <QLabel>
