/*
 * Frames a page with navigation in three forms: a sidebar, a narrow rail and a bottom bar. The
 * constructor builds all three from the same destinations, and each resize shows the one that
 * suits the layout kind and hides the others. A click merely emits the destination's index; the
 * highlight moves when the owner answers with setSelectedIndex(). The selection is drawn on the
 * hidden forms too, so switching form needs no redraw.
 */
#include "kit/AdaptiveShell.h"

#include "gui/theme/AppTheme.h"
#include "gui/ui/Tone.h"
#include "kit/ResponsiveContext.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSpacerItem>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace ledrovo
{

namespace
{

QFrame* divider(QWidget* parent, bool isVertical = false)
{
    auto* line = new QFrame(parent);
    line->setProperty(isVertical ? "verticalDivider" : "divider", true);
    return line;
}

// An unset property reads as false, so a new, unselected item is left alone. showSelection()
// visits each item on each call, and this check keeps style updates to the items whose state
// really changes.
void setSelectedProperty(QWidget* widget, bool isSelected)
{
    if (widget->property("selected").toBool() != isSelected)
        Tones::setStyleProperty(widget, "selected", isSelected);
}

} // namespace

AdaptiveShell::AdaptiveShell(QWidget* page, const QList<AdaptiveDestination>& destinations, QWidget* parent)
    : QWidget(parent)
    , _destinations(destinations)
    , _page(page)
{
    setObjectName(QStringLiteral("adaptiveShell"));
    // One list per form, in a fixed order: 0 sidebar, 1 rail, 2 bottom bar. The builders append by
    // these numbers and showSelection() treats 0 as the sidebar, so the lists must exist before
    // the builders run.
    _items = {{}, {}, {}};
    _sidebar = buildSidebar();
    _rail = buildRail();
    _railDivider = divider(this, true);
    _bottomBar = buildBottomBar();

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // Leading side first: in a right-to-left layout the sidebar and the rail stand on the right.
    row->addWidget(_sidebar);
    row->addWidget(_rail);
    row->addWidget(_railDivider);
    // The stretch of 1 gives the page the width the visible navigation leaves over.
    row->addWidget(page, 1);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The row has no parent widget until it joins this column; that makes the page a child of the
    // shell, which then deletes it.
    column->addLayout(row, 1);
    column->addWidget(_bottomBar);

    // The builders leave the items without icons; this first call draws them.
    showSelection();
    // Chooses a form at once, so that the three are not shown together before the first resize.
    applyForm();
}

// A destination's position here is the index that destinationSelected() emits and
// setSelectedIndex() takes, so reordering the list changes what those numbers mean. The labels are
// translated when this is called, so a translator has to be installed by then.
QList<AdaptiveDestination> AdaptiveShell::mainDestinations()
{
    return {{IconName::Dashboard, QCoreApplication::translate("AdaptiveShell", "الرئيسية")},
            {IconName::AccountTree, QCoreApplication::translate("AdaptiveShell", "الحسابات")},
            {IconName::ReceiptLong, QCoreApplication::translate("AdaptiveShell", "القيود")},
            {IconName::People, QCoreApplication::translate("AdaptiveShell", "جهات الاتصال")},
            {IconName::Inventory, QCoreApplication::translate("AdaptiveShell", "المنتجات")},
            {IconName::BarChart, QCoreApplication::translate("AdaptiveShell", "التقارير")}};
}

// The object name also chooses the kind of button: exactly "sidebarDestination" gives a wide row
// with its own labels, any other name a tool button with its text under the icon. The index is
// appended afterwards, as in "railDestination2". The icon is left to showSelection().
QAbstractButton* AdaptiveShell::buildNavigationItem(int index, const QString& objectName, QWidget* parent)
{
    QAbstractButton* button = nullptr;
    if (objectName == QStringLiteral("sidebarDestination")) {
        // The icon and the label are laid out by hand: 16 pixels between them, from the leading edge.
        auto* item = new QPushButton(parent);
        item->setProperty("sidebarItem", true);
        // The button has no text of its own, so a screen reader needs the name given here.
        item->setAccessibleName(_destinations.at(index).label);
        auto* icon = new QLabel(item);
        icon->setObjectName(QStringLiteral("sidebarItemIcon"));
        auto* label = new QLabel(_destinations.at(index).label, item);
        label->setObjectName(QStringLiteral("sidebarItemLabel"));
        // Clicks on the icon or the text go to the button beneath them.
        for (QLabel* part : {icon, label})
            part->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* row = new QHBoxLayout(item);
        row->setContentsMargins(16, 10, 16, 10);
        row->setSpacing(16);
        row->addWidget(icon);
        row->addWidget(label, 1);
        // A 24-pixel icon and the 10-pixel margins above and below it make 44.
        item->setMinimumHeight(44);
        button = item;
    } else {
        auto* item = new QToolButton(parent);
        item->setText(_destinations.at(index).label);
        item->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        item->setProperty("navigationItem", true);
        item->setIconSize(QSize(24, 24));
        // Expanding lets a button fill the rail's width, and lets the buttons share the bottom
        // bar's width.
        item->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button = item;
    }
    button->setObjectName(objectName + QString::number(index));
    button->setCursor(Qt::PointingHandCursor);
    // Reachable with the Tab key, while a click leaves the keyboard focus where it was in the
    // page.
    button->setFocusPolicy(Qt::TabFocus);
    connect(button, &QAbstractButton::clicked, this, [this, index] { emit destinationSelected(index); });
    return button;
}

QWidget* AdaptiveShell::buildSidebar()
{
    auto* sidebar = new QFrame(this);
    sidebar->setObjectName(QStringLiteral("adaptiveSidebar"));
    // Its width on a wide window, and no minimum of its own: a window narrowed in one step (a maximised window
    // restored) must be free to shrink past it before the shell hears that it is narrow and hides it, or the
    // window stays as wide as the sidebar and the page's own minimum.
    sidebar->setMaximumWidth(sidebarWidthPixels);
    // One and not zero: Qt takes zero as no explicit minimum and would fall back to the layout's
    // own.
    sidebar->setMinimumWidth(1);

    auto* header = new QWidget(sidebar);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(20, 20, 20, 16);
    headerRow->setSpacing(12);
    auto* brandIcon = new QLabel(header);
    brandIcon->setObjectName(QStringLiteral("sidebarBrandIcon"));
    brandIcon->setPixmap(
        Icons::icon(IconName::AccountBalance, IconStyle::Filled, AppTheme::current().primary).pixmap(32, 32));
    auto* brand = new QLabel(QCoreApplication::translate("AdaptiveShell", "ليدروفي"), header);
    brand->setObjectName(QStringLiteral("sidebarBrandLabel"));
    headerRow->addWidget(brandIcon);
    headerRow->addWidget(brand, 1);

    auto* list = new QWidget;
    auto* listColumn = new QVBoxLayout(list);
    listColumn->setContentsMargins(12, 8, 12, 8);
    listColumn->setSpacing(4);
    for (int index = 0; index < _destinations.size(); ++index) {
        QAbstractButton* item = buildNavigationItem(index, QStringLiteral("sidebarDestination"), list);
        _items[0].append(item);
        listColumn->addWidget(item);
    }
    // Takes up the spare height, so the items stay together at the top.
    listColumn->addStretch();
    auto* scroll = new QScrollArea(sidebar);
    scroll->setObjectName(QStringLiteral("sidebarScrollArea"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area takes ownership of the list, which was created without a parent.
    scroll->setWidget(list);
    scroll->setStyleSheet(QString());
    // Must follow setWidget(), which turns the list's background filling on; without this the list
    // would paint over the sidebar's ground.
    list->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);

    auto* version = new QLabel(QCoreApplication::translate("AdaptiveShell", "الإصدار التجريبي"), sidebar);
    version->setObjectName(QStringLiteral("sidebarVersionLabel"));
    version->setContentsMargins(20, 12, 20, 16);

    auto* column = new QVBoxLayout(sidebar);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(header);
    column->addWidget(divider(sidebar));
    column->addWidget(scroll, 1);
    column->addWidget(divider(sidebar));
    column->addWidget(version);
    // An empty spacer of no height that raises the sidebar's preferred width to the full
    // sidebarWidthPixels. With a minimum of 1 and no such spacer, the width would follow the
    // longest label.
    column->addSpacerItem(new QSpacerItem(sidebarWidthPixels, 0, QSizePolicy::Fixed, QSizePolicy::Fixed));
    return sidebar;
}

QWidget* AdaptiveShell::buildRail()
{
    auto* rail = new QFrame(this);
    rail->setObjectName(QStringLiteral("navigationRail"));
    // With the 4-pixel margins on both sides, 80 pixels are left for each button.
    rail->setFixedWidth(88);
    auto* column = new QVBoxLayout(rail);
    column->setContentsMargins(4, 12, 4, 12);
    column->setSpacing(8);
    for (int index = 0; index < _destinations.size(); ++index) {
        QAbstractButton* item = buildNavigationItem(index, QStringLiteral("railDestination"), rail);
        _items[1].append(item);
        column->addWidget(item);
    }
    column->addStretch();
    return rail;
}

QWidget* AdaptiveShell::buildBottomBar()
{
    auto* bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("bottomNavigationBar"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(0);
    for (int index = 0; index < _destinations.size(); ++index) {
        QAbstractButton* item = buildNavigationItem(index, QStringLiteral("bottomDestination"), bar);
        _items[2].append(item);
        row->addWidget(item);
    }
    return bar;
}

// The index is not checked: one outside the list, such as -1, leaves no item highlighted. No
// signal is emitted, so calling this from a destinationSelected() handler does not loop.
void AdaptiveShell::setSelectedIndex(int index)
{
    _selectedIndex = index;
    showSelection();
}

void AdaptiveShell::showSelection()
{
    const ThemeData& theme = AppTheme::current();
    for (qsizetype form = 0; form < _items.size(); ++form) {
        for (qsizetype index = 0; index < _items.at(form).size(); ++index) {
            QAbstractButton* item = _items.at(form).at(index);
            const bool isSelected = index == _selectedIndex;
            setSelectedProperty(item, isSelected);
            // The selected sidebar item takes a different colour from the other two forms;
            // unselected items look the same in all three.
            const QColor color
                = isSelected ? (form == 0 ? theme.onPrimaryContainer : theme.primary) : theme.onSurfaceVariant;
            const QIcon icon = Icons::icon(
                _destinations.at(index).icon, isSelected ? IconStyle::Filled : IconStyle::Outlined, color);
            // Finding the child label is how a sidebar item is recognised. Its icon and text are
            // separate labels, so the pixmap and the "selected" state have to be set on them as
            // well as on the button.
            if (auto* iconLabel = item->findChild<QLabel*>(QStringLiteral("sidebarItemIcon"))) {
                iconLabel->setPixmap(icon.pixmap(24, 24));
                setSelectedProperty(item->findChild<QLabel*>(QStringLiteral("sidebarItemLabel")), isSelected);
            } else {
                item->setIcon(icon);
            }
        }
    }
}

void AdaptiveShell::applyForm()
{
    switch (ResponsiveContext::of(this).layoutKind()) {
    case ResponsiveContext::LayoutKind::Desktop:
        _form = Form::Desktop;
        break;
    case ResponsiveContext::LayoutKind::Tablet:
        _form = Form::Tablet;
        break;
    case ResponsiveContext::LayoutKind::Mobile:
        _form = Form::Mobile;
        break;
    }
    // A hidden widget takes no room in the layout, so the page grows into the space. Setting the
    // visibility a widget already has changes nothing, which makes it cheap to run this on each
    // resize.
    _sidebar->setVisible(_form == Form::Desktop);
    _rail->setVisible(_form == Form::Tablet);
    _railDivider->setVisible(_form == Form::Tablet);
    _bottomBar->setVisible(_form == Form::Mobile);
}

void AdaptiveShell::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    applyForm();
}

void AdaptiveShell::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange) {
        _sidebar->setProperty("leftToRight", layoutDirection() == Qt::LeftToRight);
        showSelection();
    }
}

} // namespace ledrovo
