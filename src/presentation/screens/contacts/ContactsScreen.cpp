/*
 * Lists contacts with their balances and keeps the list, the counts and the labels in step with
 * the chosen tab and the search text. The tab bar and the search field both end in _readShown,
 * which relabels the screen and hands a new query to the feed; the feed answers with rows for the
 * list and with counts for _showCounts. The last counts are stored, so a change of tab or width
 * can redraw them without waiting for a read. The widgets have to be built before the first
 * _readShown, because it writes to them.
 */
#include "presentation/screens/contacts/ContactsScreen.h"

#include "gui/theme/AppTheme.h"
#include "gui/ui/SnackBarMessenger.h"
#include "kit/KitWidgets.h"
#include "kit/ToolbarButton.h"
#include "kit/ToolbarSeparator.h"
#include "platform/state/ProviderContainer.h"
#include "providers/BookChanges.h"
#include "providers/DatabaseProviders.h"
#include "providers/ListReaderProviders.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

namespace ledrovo
{

namespace
{

using Column = ColumnDescriptor<ContactWithBalance>;

// Answers only the foreground role. Other roles get an empty QVariant, so a column can pass every
// role through here without tinting anything but its text.
QVariant toneColour(Tone tone, int role)
{
    return role == Qt::ForegroundRole ? QVariant(AppTheme::current().tone(tone).foreground) : QVariant();
}

QList<Column> contactColumns()
{
    // A free function has no tr of its own; this one puts the headings in the translation context
    // of ContactsScreen.
    const auto tr = [](const char* text) { return ContactsScreen::tr(text); };
    using enum ContactColumn;
    return columnsInOrder<ContactColumn, ContactWithBalance>({
        {Code,
         Column::text(tr("الكود"),
                      [](const ContactWithBalance& row) { return row.contact.code.value_or(QStringLiteral("-")); })},
        {Name,
         Column::text(tr("الاسم"),
                      [](const ContactWithBalance& row) {
                          const Contact& contact = row.contact;
                          // An empty nameAr counts as missing, so a contact with nameAr "" is
                          // listed under name instead of as a blank cell.
                          return contact.nameAr && !contact.nameAr->isEmpty() ? *contact.nameAr : contact.name;
                      })
             .withWidthShare(3)},
        {Type,
         Column::text(tr("النوع"),
                      [](const ContactWithBalance& row) { return ContactFilter::typeLabel(row.contact.contactType); })
             .withRole([](const ContactWithBalance& row, int role) {
                 return toneColour(ContactFilter::typeTone(row.contact.contactType), role);
             })},
        {Phone,
         Column::text(tr("الهاتف"),
                      [](const ContactWithBalance& row) {
                          return ContactFilter::phoneOf(row.contact).value_or(QStringLiteral("-"));
                      })
             .withWidthShare(2)},
        {Receivable,
         Column::text(tr("له (مدين)"), &ContactFilter::receivableText)
             .withWidthShare(2)
             .withRole([](const ContactWithBalance& row, int role) {
                 // Only an amount above zero is coloured: 150 gets the success tone, while 0
                 // returns no colour of its own.
                 return row.totalReceivable > 0 ? toneColour(Tone::Success, role) : QVariant();
             })},
        {Payable,
         Column::text(tr("عليه (دائن)"), &ContactFilter::payableText)
             .withWidthShare(2)
             .withRole([](const ContactWithBalance& row, int role) {
                 return row.totalPayable > 0 ? toneColour(Tone::Danger, role) : QVariant();
             })},
        {Status,
         Column::text(tr("الحالة"), [](const ContactWithBalance&) { return QString(); })
             .withRole([](const ContactWithBalance& row, int role) -> QVariant {
                 // The cell's text is empty and its state is told by this icon alone, a check for
                 // an active contact and a cross for an inactive one. The other roles get nothing
                 // from here.
                 if (role == Qt::DecorationRole)
                     return row.contact.isActive
                         ? Icons::icon(IconName::Check, IconStyle::Outlined, AppTheme::current().success.foreground)
                         : Icons::icon(IconName::Close, IconStyle::Outlined, AppTheme::current().onSurfaceVariant);
                 return {};
             })},
        {TileLine,
         Column::text({},
                      [](const ContactWithBalance& row) {
                          const std::optional<QString> phone = ContactFilter::phoneOf(row.contact);
                          const QString type = ContactFilter::typeLabel(row.contact.contactType);
                          // With a phone the line reads phone, dot, type; without one the type
                          // stands alone, so no separator is left dangling.
                          return phone ? *phone + QStringLiteral(" · ") + type : type;
                      })},
        {Balance, Column::text({}, &ContactFilter::balanceLine).withRole([](const ContactWithBalance& row, int role) {
             // Compares the two sides instead of testing for zero: 300 receivable against 500
             // payable gives the danger tone, while equal sides, 0 and 0 included, give success.
             return toneColour(row.totalReceivable >= row.totalPayable ? Tone::Success : Tone::Danger, role);
         })},
    });
}

// Wraps a caption and the caller's value label in a card. The label is passed in so that the
// caller can keep the pointer and change the figure later; the card's layout becomes its parent.
QFrame* statCard(const QString& title, IconName icon, Tone tone, QLabel* value)
{
    auto* content = new QWidget;
    auto* layout = new QHBoxLayout(content);
    layout->addWidget(iconLabel(icon, 24, AppTheme::current().tone(tone).foreground));
    auto* texts = new QVBoxLayout;
    auto* caption = new QLabel(title);
    setTextStyle(caption, TextStyle::BodySmall);
    setTextStyle(value, TextStyle::TitleLarge);
    texts->addWidget(caption);
    texts->addWidget(value);
    layout->addLayout(texts);
    layout->addStretch();
    return card({content});
}

} // namespace

// The lambda gives the base class the contact's id as the identity of a row. The tenant is read
// once here and goes into every query that _readShown builds.
ContactsScreen::ContactsScreen(ProviderContainer& container, Router& router, QWidget* parent)
    : RecordListScreen(
        QStringLiteral("contacts"),
        tr("العملاء والموردين"),
        contactColumns(),
        [](const ContactWithBalance& row) { return row.contact.id; },
        parent)
    , _container(container)
    , _router(router)
    , _tenantId(container.read(currentTenantIdProvider).value_or(QString()))
{
    // The closure that reads the counts captures this shared pointer by value, so the reader lives
    // at least as long as the closure does.
    std::shared_ptr<ContactListReader> reader = _container.read(contactListReaderProvider);
    _feed = feedFrom<ContactListQuery, ContactFilter::ContactCounts>(
        reader,
        [reader](ContactListQuery query) { return ContactFilter::readCounts(reader, query.tenantId); },
        [this](const AsyncValue<ContactFilter::ContactCounts>& counts) { _showCounts(counts); });
    // Only these two columns are mapped to a sort key of the reader.
    _feed->setSortColumns(QMap<ContactColumn, ContactSortKey> {{ContactColumn::Code, ContactSortKey::Code},
                                                               {ContactColumn::Name, ContactSortKey::Name}});
    page()->searchLineEdit()->setPlaceholderText(tr("بحث بالاسم أو الكود أو الهاتف..."));
    // These four calls create the labels and bars that _readShown and _showCounts write to, so
    // they have to stay ahead of the _readShown at the end of the constructor.
    _buildActions();
    _buildStats();
    _buildTabs();
    _buildList();
    connect(page(), &ListPage::searchChanged, this, &ContactsScreen::_readShown);
    // A change of width alters only what is visible, so the stored counts are drawn again and no
    // new query is set.
    connect(page(), &ListPage::wideChanged, this, [this] { _showCounts(_counts); });
    connect(page(), &ListPage::recordActivated, this, [this](int row) {
        // The row number is turned into the contact's id at once, since the route needs the id and
        // a row's position can change with the next read.
        openPage(_router, QStringLiteral("/contacts/") + records()->record(row).contact.id);
    });
    // A new contact, an edit or a debt moves the rows read so far and the counts.
    onBookChanged(_container, this, ContactListReader::tables(), [this] { _feed->refresh(); });
    _readShown();
}

void ContactsScreen::_buildActions()
{
    auto* addButton = new ToolbarButton(
        IconName::Person, tr("إضافة جهة اتصال"), [this] { _openNew(); }, QStringLiteral("Ctrl+N"));
    addButton->setObjectName(QStringLiteral("contactsAddToolButton"));
    auto* refreshButton = new ToolbarButton(
        IconName::Refresh, tr("تحديث"), [this] { _feed->refresh(); }, QStringLiteral("F5"));
    refreshButton->setObjectName(QStringLiteral("contactsRefreshToolButton"));
    auto* exportButton = new ToolbarButton(
        IconName::Share, tr("تصدير"), [this] { SnackBarMessenger::of(this)->showMessage(tr("جاري التصدير...")); });
    exportButton->setObjectName(QStringLiteral("contactsExportToolButton"));
    page()->addToolbarAction(addButton);
    page()->addToolbarAction(new ToolbarSeparator);
    page()->addToolbarAction(refreshButton);
    page()->addToolbarAction(exportButton, true);
}

// The four counts, over every contact whatever the tab or the search.
void ContactsScreen::_buildStats()
{
    _statsProgress = new QProgressBar;
    // A range of 0 to 0 makes a QProgressBar a busy indicator without a percentage, as the length
    // of the read is not known.
    _statsProgress->setRange(0, 0);
    _statsProgress->setTextVisible(false);
    _statsProgress->setMaximumHeight(4);
    _statsRow = new QWidget;
    auto* statsLayout = new QHBoxLayout(_statsRow);
    // The order here has to match the values array in _showCounts, which fills the labels by
    // position: total, customers, vendors, active.
    const std::array<std::tuple<QString, IconName, Tone, QString>, 4> cards {{
        {tr("إجمالي"), IconName::People, Tone::Normal, QStringLiteral("total")},
        {tr("عملاء"), IconName::Person, Tone::Success, QStringLiteral("customers")},
        {tr("موردين"), IconName::Business, Tone::Warning, QStringLiteral("vendors")},
        {tr("نشط"), IconName::Check, Tone::Normal, QStringLiteral("active")},
    }};
    for (const auto& [statTitle, icon, tone, name] : cards) {
        auto* value = new QLabel;
        value->setObjectName(name + QStringLiteral("StatLabel"));
        // Appended in card order, so _statValues[2] is the vendors figure.
        _statValues.append(value);
        statsLayout->addWidget(statCard(statTitle, icon, tone, value));
    }
    page()->addBand(_statsProgress, ListPage::Width::Wide);
    page()->addBand(_statsRow, ListPage::Width::Wide);
}

void ContactsScreen::_buildTabs()
{
    _tabBar = new QTabBar;
    _tabBar->setObjectName(QStringLiteral("contactsTabBar"));
    _tabBar->setExpanding(false);
    // The tab's index is the only key: tabName, countOfTab and queryOf all receive the same
    // number, from 0 to 2.
    for (int index = 0; index < 3; ++index)
        _tabBar->addTab(ContactFilter::tabName(index));
    page()->addBand(_tabBar);
    // Connected after the tabs are added. QTabBar emits currentChanged when its first tab goes in,
    // and _readShown would then write to _filterLabel, which _buildList has not created yet.
    connect(_tabBar, &QTabBar::currentChanged, this, &ContactsScreen::_setTab);
}

void ContactsScreen::_buildList()
{
    // A tile takes its three parts from columns of the same model. TileLine and Balance exist for
    // the tiles only, so their indexes are passed separately as the ones the table leaves out.
    showRecordsAs(TileParts<ContactColumn> {.title = ContactColumn::Name,
                                            .subtitle = ContactColumn::TileLine,
                                            .trailing = ContactColumn::Balance},
                  columnIndexes({ContactColumn::TileLine, ContactColumn::Balance}));
    // One action shared by the button of the empty state and the button for narrow windows; both
    // open the same route as the toolbar's add button.
    const auto openNew = [this] { _openNew(); };
    page()->setEmptyState(
        IconName::People,
        tr("لا توجد جهات اتصال"),
        newRecordButton(IconName::Person, tr("إضافة جهة اتصال"), QStringLiteral("contactsEmptyAddButton"), openNew));
    _countLabel = new QLabel;
    _countLabel->setObjectName(QStringLiteral("contactsCountLabel"));
    _filterLabel = new QLabel;
    _filterLabel->setObjectName(QStringLiteral("contactsFilterLabel"));
    page()->setStatus({_countLabel}, {_filterLabel});
    addNarrowNewButton(IconName::Person, tr("إضافة"), QStringLiteral("contactsAddButton"), openNew)
        ->setProperty("variant", QStringLiteral("filled"));
}

void ContactsScreen::_setTab(int index)
{
    // Stored before _readShown, which takes the filter label, the count and the query from this
    // field.
    _tabIndex = index;
    _readShown();
}

void ContactsScreen::_readShown()
{
    _filterLabel->setText(ContactFilter::tabName(_tabIndex));
    _showCounts(_counts); // the count of the tab now shown
    // The label and the count above change at once, while the rows follow when the feed has read
    // them.
    _feed->setQuery(ContactFilter::queryOf(_tenantId, _tabIndex, page()->searchText()));
}

// Draws the counts and remembers them. The feed passes new ones; _readShown and the width change
// pass _counts itself, just to redraw for another tab or width.
void ContactsScreen::_showCounts(const AsyncValue<ContactFilter::ContactCounts>& counts)
{
    _counts = counts;
    // Null when there are no figures to show: the count label then reads "..." and the row of
    // cards stays hidden, whatever the width.
    const ContactFilter::ContactCounts* figures = counts.valueOrNull();
    _countLabel->setText(figures ? QString::number(ContactFilter::countOfTab(*figures, _tabIndex)) + tr(" جهة اتصال")
                                 : QStringLiteral("..."));
    const bool isWide = page()->isWide();
    _statsProgress->setVisible(isWide && counts.isLoading());
    _statsRow->setVisible(isWide && figures);
    if (figures) {
        // The cards are filled on narrow windows too, although hidden there, so they already hold
        // the right figures when the window widens.
        const ContactStats& all = figures->all;
        const std::array<qint64, 4> values {all.total, all.customers, all.vendors, all.active};
        for (int index = 0; index < 4; ++index)
            _statValues[index]->setText(QString::number(values[static_cast<std::size_t>(index)]));
    }
}

void ContactsScreen::_openNew()
{
    openPage(_router, QStringLiteral("/contacts/new"));
}

} // namespace ledrovo
