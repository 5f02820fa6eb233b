#include "platform/sql/Value.h"

#include <QList>
