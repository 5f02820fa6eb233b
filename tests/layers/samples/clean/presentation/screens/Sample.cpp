#include "data/database/tables/Products.h"
#include "kit/DataTableView.h"
#include "providers/products/ProductProviders.h"

#include <QLabel>
#include "data/repositories/ContactWithBalance.h"
#include "providers/ListReaderProviders.h"
