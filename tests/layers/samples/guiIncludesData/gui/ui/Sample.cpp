#include "data/database/AppDatabase.h"
#include "gui/ui/Icons.h"

#include <QLabel>
