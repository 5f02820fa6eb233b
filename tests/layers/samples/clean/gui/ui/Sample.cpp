#include "gui/ui/Icons.h"
#include "platform/text/BidiText.h"

#include <QLabel>
