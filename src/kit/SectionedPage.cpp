/*
 * Shows a list of section descriptors as one of two widget trees, a sidebar with a page stack or
 * one long list, chosen by the window's width. Construction, resizing and rebuild() all go through
 * _applyForm(), which deletes the old tree, has _buildDesktop() or _buildMobile() make the new
 * one, moves the marked title bar widgets across and restores the selection. The section index
 * ties everything together: in the desktop form the stack's pages and _sidebarItems run parallel
 * to _sections. _desktopStack is null while the mobile form is shown.
 */
#include "kit/SectionedPage.h"

#include "gui/theme/AppTheme.h"
#include "kit/AppBar.h"
#include "kit/DesktopToolbar.h"
#include "kit/KitWidgets.h"
#include "kit/ResponsiveContext.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace ledrovo
{

namespace
{

using Spacing = ThemeData::Spacing;

} // namespace

// The first tree is built here, so the content callbacks already run during construction and may
// use only what the caller has set up by then. The layout has to exist before _applyForm(), which
// adds the tree to it.
SectionedPage::SectionedPage(const QString& title, QList<PageSection> sections, QWidget* parent)
    : QWidget(parent)
    , _title(title)
    , _sections(std::move(sections))
{
    setObjectName(QStringLiteral("sectionedPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    _applyForm();
}

// An index outside the list is ignored. On mobile the choice is only recorded and announced, and
// shows once a desktop tree is built. The signal is sent even if the section was already selected.
void SectionedPage::selectSection(int index)
{
    if (index < 0 || index >= _sections.size())
        return;
    _selectedIndex = index;
    _showSelection();
    emit sectionSelected(index);
}

void SectionedPage::rebuild()
{
    // Gets past the early return in _applyForm() for an unchanged form; it also keeps formChanged
    // from being sent.
    _isBuilt = false;
    _applyForm();
}

void SectionedPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    _applyForm();
}

void SectionedPage::_applyForm()
{
    const Form form = ResponsiveContext::of(this).useDesktopLayout() ? Form::Desktop : Form::Mobile;
    if (_isBuilt && form == _form)
        return;
    // Worked out before _form and _isBuilt are overwritten. The first build and a rebuild() do not
    // count as a change.
    const bool isChange = _isBuilt && form != _form;
    _form = form;
    _isBuilt = true;
    // The stack and the sidebar buttons belong to the tree about to be deleted, so the pointers to
    // them are dropped first.
    _desktopStack = nullptr;
    _sidebarItems.clear();
    // What others put at the leading end of the title bar (the router's back button) moves to the new bar.
    QList<std::pair<QWidget*, bool>> leadingItems; // with whether it was hidden
    if (_current) {
        for (QWidget* widget : _current->findChildren<QWidget*>()) {
            if (widget->property("leadingBarItem").toBool())
                leadingItems.append({widget, widget->isHidden()});
        }
        // Taken out of the old tree so that deleting it does not delete them too. Since
        // setParent() hides a widget, the hidden state was noted beforehand.
        for (const auto& [widget, isHidden] : leadingItems)
            widget->setParent(this);
    }
    // The old tree goes at once, so that nothing finds its widgets by name any more.
    delete _current;
    _current = form == Form::Desktop ? _buildDesktop() : _buildMobile();
    layout()->addWidget(_current);
    _carryLeadingItems(leadingItems);
    _showSelection();
    // Sent last, so that listeners find the new tree complete, with its bar and selection in
    // place.
    if (isChange)
        emit formChanged(form);
}

// Needs _bar to be the new tree's bar already, with a box layout. The hidden state is put back
// last because the change of parent hides the item.
void SectionedPage::_carryLeadingItems(const QList<std::pair<QWidget*, bool>>& items)
{
    auto* barLayout = qobject_cast<QBoxLayout*>(_bar->layout());
    for (const auto& [item, isHidden] : items) {
        item->setParent(_bar);
        barLayout->insertWidget(0, item);
        item->setHidden(isHidden);
    }
}

QWidget* SectionedPage::_buildDesktop()
{
    // Built from the page down, each part in its place before it is filled: a part filled alone and then moved in
    // would have what it shows at once (the stack's first section) styled again with every move.
    auto* desktop = new QWidget(this);
    desktop->setObjectName(QStringLiteral("sectionedPageDesktop"));
    auto* title = new QLabel(_title);
    title->setObjectName(QStringLiteral("sectionedPageTitleLabel"));
    setTextStyle(title, TextStyle::TitleMedium);
    auto* toolbar = new DesktopToolbar({}, title, {}, desktop);
    _bar = toolbar->bar();

    auto* sidebar = new QFrame(desktop);
    sidebar->setObjectName(QStringLiteral("sectionSidebar"));
    sidebar->setProperty("card", true);
    sidebar->setFixedWidth(sidebarWidthPixels);
    auto* sidebarColumn = new QVBoxLayout(sidebar);
    setUniformMargins(sidebarColumn, Spacing::small);
    sidebarColumn->setSpacing(Spacing::extraSmall);

    auto* content = new QFrame(desktop);
    content->setObjectName(QStringLiteral("sectionContentCard"));
    content->setProperty("card", true);
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    _desktopStack = new QStackedWidget(content);
    _desktopStack->setObjectName(QStringLiteral("sectionStack"));
    contentLayout->addWidget(_desktopStack);

    auto* row = new QHBoxLayout;
    setUniformMargins(row, Spacing::large);
    row->setSpacing(Spacing::large);
    row->addWidget(sidebar);
    row->addWidget(content, 1);
    auto* column = new QVBoxLayout(desktop);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(toolbar);
    column->addLayout(row, 1);

    for (int index = 0; index < _sections.size(); ++index) {
        const PageSection& section = _sections.at(index);
        // Called anew for each build, and the widgets it returned before went with the old tree,
        // so it has to make new ones. A missing callback counts as an empty list.
        const QList<QWidget*> sectionContent = section.content ? section.content(Form::Desktop) : QList<QWidget*> {};
        auto* page = new QWidget;
        auto* pageColumn = new QVBoxLayout(page);
        setUniformMargins(pageColumn, Spacing::extraLarge);
        pageColumn->setSpacing(Spacing::medium);
        auto* headline = new QLabel(section.title);
        setTextStyle(headline, TextStyle::TitleLarge);
        pageColumn->addWidget(headline);
        for (QWidget* widget : sectionContent)
            pageColumn->addWidget(widget);
        pageColumn->addStretch(1);
        QScrollArea* scroll = scrollingPage(page);
        scroll->setObjectName(section.name + QStringLiteral("Section"));
        _desktopStack->addWidget(scroll);
        // A section without content still gets a stack page and a null entry here, so that indexes
        // keep matching. With the second of three sections empty, the items are [first, null,
        // third] and the third still selects page 2. Its divider is left out as well.
        if (sectionContent.isEmpty()) {
            _sidebarItems.append(nullptr);
            continue;
        }
        if (section.hasDividerBefore)
            sidebarColumn->addWidget(divider());
        auto* item = new QPushButton(Icons::icon(section.icon), section.title);
        item->setObjectName(section.name + QStringLiteral("SidebarItem"));
        item->setIconSize(QSize(20, 20));
        item->setProperty("sectionItem", true);
        if (section.tone != Tone::Normal) {
            Tones::apply(item, section.tone);
            item->setIcon(
                Icons::icon(section.icon, IconStyle::Outlined, AppTheme::current().tone(section.tone).foreground));
        }
        connect(item, &QPushButton::clicked, this, [this, index] { selectSection(index); });
        sidebarColumn->addWidget(item);
        _sidebarItems.append(item);
    }
    sidebarColumn->addStretch(1);
    return desktop;
}

QWidget* SectionedPage::_buildMobile()
{
    auto* mobile = new QWidget(this);
    mobile->setObjectName(QStringLiteral("sectionedPageMobile"));
    auto* list = new QWidget;
    auto* listColumn = new QVBoxLayout(list);
    listColumn->setContentsMargins(0, 0, 0, Spacing::huge);
    listColumn->setSpacing(0);
    bool isFirst = true;
    for (const PageSection& section : std::as_const(_sections)) {
        const QList<QWidget*> content = section.content ? section.content(Form::Mobile) : QList<QWidget*> {};
        if (content.isEmpty())
            continue;
        // Dividers stand only between groups shown: with the first of three sections empty, there
        // is one, between the second and third. hasDividerBefore, the icon and the tone play no
        // part in this form.
        if (!isFirst)
            listColumn->addWidget(divider());
        isFirst = false;
        auto* group = new QWidget;
        group->setObjectName(section.name + QStringLiteral("Group"));
        auto* groupColumn = new QVBoxLayout(group);
        groupColumn->setContentsMargins(0, 0, 0, 0);
        groupColumn->setSpacing(0);
        auto* header = new QLabel(section.mobileTitle.isEmpty() ? section.title : section.mobileTitle);
        header->setObjectName(section.name + QStringLiteral("GroupHeaderLabel"));
        header->setContentsMargins(Spacing::large, Spacing::large, Spacing::large, Spacing::small);
        setTextStyle(header, TextStyle::SectionHeader);
        groupColumn->addWidget(header);
        for (QWidget* widget : content)
            groupColumn->addWidget(widget);
        listColumn->addWidget(group);
    }
    listColumn->addStretch(1);

    auto* column = new QVBoxLayout(mobile);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* appBar = new AppBar(_title);
    _bar = appBar;
    column->addWidget(appBar);
    column->addWidget(scrollingPage(list), 1);
    return mobile;
}

// Falling back to another section changes _selectedIndex without sending sectionSelected. With
// items [first, null, third] and index 1 kept from mobile, index 0 becomes the selection. If no
// section has an item, the index stays as it is.
void SectionedPage::_showSelection()
{
    if (!_desktopStack)
        return;
    if (_selectedIndex >= _sidebarItems.size() || !_sidebarItems.at(_selectedIndex)) {
        // The kept section has no desktop page: show the first that has one.
        for (int index = 0; index < _sidebarItems.size(); ++index) {
            if (_sidebarItems.at(index)) {
                _selectedIndex = index;
                break;
            }
        }
    }
    _desktopStack->setCurrentIndex(_selectedIndex);
    for (int index = 0; index < _sidebarItems.size(); ++index) {
        if (QPushButton* item = _sidebarItems.at(index))
            Tones::setStyleProperty(item, "selected", index == _selectedIndex);
    }
}

} // namespace ledrovo
