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

ListScreen::ListScreen(const QString& name, PageScaffold* page, QWidget* parent)
    : QWidget(parent)
    , _listPage(page)
{
    setObjectName(name + QStringLiteral("Screen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_listPage);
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

void ListScreen::_ensurePages()
{
    if (_pages)
        return;
    _pages = new QStackedWidget;
    delete layout()->replaceWidget(_listPage, _pages);
    _pages->addWidget(_listPage);
}

void ListScreen::addCover(QWidget* cover)
{
    _ensurePages();
    cover->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    _pages->addWidget(cover);
}

int ListScreen::addCoverOnFirstShow(std::function<QWidget*()> make)
{
    // The stack is made now: made on first show, it would take the list's page away from the screen while it shows.
    _ensurePages();
    _lazyCovers.append(LazyCover {.make = std::move(make)});
    return int(_lazyCovers.size()) - 1;
}

QWidget* ListScreen::cover(int index)
{
    LazyCover& lazy = _lazyCovers[index];
    if (!lazy.built) {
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
    if (_pages)
        _pages->setCurrentWidget(cover ? cover : _listPage);
}

void ListScreen::openPage(Router& router, const QString& path)
{
    startDetached(router.push(path), QStringLiteral("Opening a page"));
}

} // namespace ledrovo
