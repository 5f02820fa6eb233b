#pragma once

// The wide toolbar of a list page: rows for the page's actions on its leading and trailing sides, and in its centre
// the title, then the room the search field and the filters are put in, and a stretch that keeps them beside the
// title. It never holds the window wide: a window narrowed past it must be free to shrink before it hears that it
// is narrow.

#include <QString>

class QBoxLayout;
class QWidget;

namespace ledrovo
{

struct ListToolbar
{
    QWidget* bar;
    QBoxLayout* leading;
    QBoxLayout* centre;
    QBoxLayout* trailing;
};

// Named <name>Toolbar, its title <name>TitleLabel.
ListToolbar makeListToolbar(const QString& name, const QString& title);

} // namespace ledrovo
