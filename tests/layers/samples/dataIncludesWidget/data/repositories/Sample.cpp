#include "data/database/AppDatabase.h"

#include <QLabel>
