#include <QList>
#include "platform/sql/Value.h"
