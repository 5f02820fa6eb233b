#pragma once

// Finds the dialog a service opened: a visible top-level widget of the given class and object name,
// waited for while the event loop runs.

#include "support/TestSupport.h"

#include <QApplication>
#include <QWidget>

template <typename Dialog>
Dialog* waitForOpenDialog(const QString& objectName)
{
    Dialog* found = nullptr;
    testsupport::waitUntil([&found, &objectName] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->objectName() == objectName && widget->isVisible())
                found = qobject_cast<Dialog*>(widget);
        return found != nullptr;
    });
    return found;
}
