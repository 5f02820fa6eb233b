#include "kit/ListScreen.h"

#include "gui/router/Router.h"
#include "platform/services/DetachedTask.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ledrovo
{

ListScreen::ListScreen(const QString& name, const QString& title, QWidget* parent)
    : QWidget(parent)
    , _page(new ListPage(name, title))
{
    setObjectName(name + QStringLiteral("Screen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_page);
}

QString ListScreen::searchText() const
{
    return _page->searchText();
}

void ListScreen::setSearchText(const QString& text)
{
    _page->setSearchText(text);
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

QPushButton* ListScreen::addNarrowNewButton(IconName icon,
                                            const QString& text,
                                            const QString& objectName,
                                            const std::function<void()>& onNew)
{
    QPushButton* button = newRecordButton(icon, text, objectName, onNew);
    _page->addNarrowFloatingAction(button);
    return button;
}

QLabel* ListScreen::addCountStatus(const QString& objectName, const QList<QWidget*>& end)
{
    auto* count = new QLabel(QStringLiteral("..."));
    count->setObjectName(objectName);
    _page->setStatus({count}, end);
    return count;
}

void ListScreen::openPage(Router& router, const QString& path)
{
    startDetached(router.push(path), QStringLiteral("Opening a page"));
}

} // namespace ledrovo
