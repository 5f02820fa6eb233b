/*
 * Keeps a page's hold as a named direct child, so heldBy() finds it without a pointer; a hold is
 * released once, and a released one counts as none.
 */
#include "gui/router/FirstFrameHold.h"

#include <QWidget>

namespace ledrovo
{

FirstFrameHold::FirstFrameHold(QWidget* page)
    : QObject(page)
{
    setObjectName(QStringLiteral("firstFrameHold"));
}

void FirstFrameHold::release()
{
    if (!_isHeld)
        return;
    _isHeld = false;
    emit released();
}

FirstFrameHold* FirstFrameHold::heldBy(const QWidget* page)
{
    if (!page)
        return nullptr;
    auto* hold = page->findChild<FirstFrameHold*>(QStringLiteral("firstFrameHold"), Qt::FindDirectChildrenOnly);
    return hold && hold->isHeld() ? hold : nullptr;
}

} // namespace ledrovo
