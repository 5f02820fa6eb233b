#include "data/database/AppDatabase.h"

#include <QString>
