#include "kit/ListScreen.h"

#include "gui/router/Router.h"
#include "kit/PageScaffold.h"
#include "platform/services/DetachedTask.h"

#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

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

void ListScreen::addCover(QWidget* cover)
{
    if (!_pages) {
        _pages = new QStackedWidget;
        delete layout()->replaceWidget(_listPage, _pages);
        _pages->addWidget(_listPage);
    }
    cover->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    _pages->addWidget(cover);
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
