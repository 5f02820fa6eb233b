/*
 * Keeps a list's page and the pages that cover it in one stack, so opening or closing a cover only
 * changes the stack's current widget. A cover is either added ready-made or registered as a
 * function under a number and built when that number is first asked for. Building and showing are
 * separate steps: cover(index) gives the widget, showCover brings it to the front.
 */
#include "kit/ListScreen.h"

#include "gui/router/Router.h"
#include "kit/PageScaffold.h"
#include "platform/services/DetachedTask.h"

#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <utility>

namespace ledrovo
{

ListScreen::ListScreen(const QString& name, const PageMaker& makePage, QWidget* parent)
    : QWidget(parent)
    , _pages(new QStackedWidget(this))
    , _listPage(makePage(_pages))
{
    setObjectName(name + QStringLiteral("Screen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_pages);
    // The first widget added becomes the stack's current one, so the screen opens on the list.
    _pages->addWidget(_listPage);
}

QPushButton* ListScreen::newRecordButton(IconName icon,
                                         const QString& text,
                                         const QString& objectName,
                                         const std::function<void()>& onNew)
{
    auto* button = new QPushButton(Icons::icon(icon), text);
    button->setObjectName(objectName);
    connect(button, &QPushButton::clicked, this, onNew);
    return button;
}

void ListScreen::addCover(QWidget* cover)
{
    cover->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    _pages->addWidget(cover);
}

int ListScreen::addCoverOnFirstShow(std::function<QWidget*()> make)
{
    _lazyCovers.append(LazyCover {.make = std::move(make)});
    return int(_lazyCovers.size()) - 1;
}

QWidget* ListScreen::cover(int index)
{
    LazyCover& lazy = _lazyCovers[index];
    if (!lazy.built) {
        // The function is moved out before it runs, so what it captured is released once the cover
        // is built.
        lazy.built = std::exchange(lazy.make, nullptr)();
        addCover(lazy.built);
    }
    return lazy.built;
}

bool ListScreen::isCoverBuilt(int index) const
{
    return _lazyCovers.at(index).built != nullptr;
}

void ListScreen::showCover(QWidget* cover)
{
    _pages->setCurrentWidget(cover ? cover : _listPage);
}

void ListScreen::openPage(Router& router, const QString& path)
{
    startDetached(router.push(path), QStringLiteral("Opening a page"));
}

} // namespace ledrovo
