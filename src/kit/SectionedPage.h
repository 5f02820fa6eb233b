#pragma once

#include "gui/ui/Icons.h"
#include "gui/ui/Tone.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <utility>

class QFrame;
class QPushButton;
class QStackedWidget;

namespace ledrovo
{

// One section of a sectioned page. The content callback builds the section's widgets for the form asked for;
// an empty list leaves the section out of that form.
struct PageSection
{
    enum class Form
    {
        Desktop,
        Mobile,
    };

    // Object names: <name>SidebarItem, <name>Section (the desktop page), <name>Group (the mobile group).
    QString name;
    // The sidebar entry and the section's headline on the desktop, the group header on mobile.
    QString title;
    IconName icon;
    std::function<QList<QWidget*>(Form form)> content;
    Tone tone = Tone::Normal;
    bool hasDividerBefore = false;
    // The mobile group header when it differs from the title.
    QString mobileTitle = {};
};

// A page of sections: on desktop widths a toolbar with the title, a sidebar of the sections and the selected
// one beside it; below them an app bar over one list that shows every section as a group. Only the form in
// use is built; crossing the width bound builds the other from the same descriptors, and the selected section
// is kept here, so screens keep their state in their own objects, never in these widgets.
//
//     auto* page = new SectionedPage(tr("الإعدادات"), {
//         {QStringLiteral("profile"), tr("الملف الشخصي"), IconName::Person, [this](auto form) { return profile(form);
//         }}, {QStringLiteral("about"), tr("حول التطبيق"), IconName::Info, about, Tone::Normal, true}});
class SectionedPage : public QWidget
{
    Q_OBJECT

public:
    using Form = PageSection::Form;
    static constexpr int sidebarWidthPixels = 280;

    SectionedPage(const QString& title, QList<PageSection> sections, QWidget* parent = nullptr);

    Form form() const { return _form; }
    int selectedIndex() const { return _selectedIndex; }
    void selectSection(int index);
    // Builds the form in use again from the descriptors (after a change the widgets cannot follow alone).
    void rebuild();

signals:
    void formChanged(PageSection::Form form);
    void sectionSelected(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void _applyForm();
    // Puts the widgets carried over from the old tree's title bar (with whether each was hidden) at the leading
    // end of the new one.
    void _carryLeadingItems(const QList<std::pair<QWidget*, bool>>& items);
    QWidget* _buildDesktop();
    QWidget* _buildMobile();
    void _showSelection();

    QString _title;
    QList<PageSection> _sections;
    int _selectedIndex = 0;
    Form _form = Form::Desktop;
    bool _isBuilt = false;
    QWidget* _current = nullptr;
    QStackedWidget* _desktopStack = nullptr;
    // The title bar of the tree shown now.
    QFrame* _bar = nullptr;
    QList<QPushButton*> _sidebarItems;
};

} // namespace ledrovo
