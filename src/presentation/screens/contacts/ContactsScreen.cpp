#include "presentation/screens/contacts/ContactsScreen.h"

#include "gui/router/Router.h"
#include "gui/theme/AppTheme.h"
#include "gui/ui/SnackBarMessenger.h"
#include "kit/KitWidgets.h"
#include "kit/ListFeed.h"
#include "kit/ListPage.h"
#include "kit/RecordFilterProxyModel.h"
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

using contactsScreenColumn = ColumnDescriptor<ContactWithBalance>;

// Columns after the table's seven: the tile's second line, shown on narrow windows only.
constexpr int tileLineColumn = 7;
constexpr int balanceColumn = 8;

QVariant contactsScreenToneColour(Tone tone, int role)
{
    return role == Qt::ForegroundRole ? QVariant(AppTheme::current().tone(tone).foreground) : QVariant();
}

QList<contactsScreenColumn> contactColumns()
{
    const auto tr = [](const char* text) { return ContactsScreen::tr(text); };
    return {
        contactsScreenColumn::text(
            tr("الكود"), [](const ContactWithBalance& row) { return row.contact.code.value_or(QStringLiteral("-")); }),
        contactsScreenColumn::text(tr("الاسم"),
                                   [](const ContactWithBalance& row) {
                                       const Contact& contact = row.contact;
                                       return contact.nameAr && !contact.nameAr->isEmpty() ? *contact.nameAr
                                                                                           : contact.name;
                                   })
            .withWidthShare(3),
        contactsScreenColumn::text(
            tr("النوع"),
            [](const ContactWithBalance& row) { return ContactFilter::typeLabel(row.contact.contactType); })
            .withRole([](const ContactWithBalance& row, int role) {
                return contactsScreenToneColour(ContactFilter::typeTone(row.contact.contactType), role);
            }),
        contactsScreenColumn::text(tr("الهاتف"),
                                   [](const ContactWithBalance& row) { return ContactFilter::phoneOf(row.contact); })
            .withWidthShare(2),
        contactsScreenColumn::text(tr("له (مدين)"), &ContactFilter::receivableText)
            .withWidthShare(2)
            .withRole([](const ContactWithBalance& row, int role) {
                return row.totalReceivable > 0 ? contactsScreenToneColour(Tone::Success, role) : QVariant();
            }),
        contactsScreenColumn::text(tr("عليه (دائن)"), &ContactFilter::payableText)
            .withWidthShare(2)
            .withRole([](const ContactWithBalance& row, int role) {
                return row.totalPayable > 0 ? contactsScreenToneColour(Tone::Danger, role) : QVariant();
            }),
        contactsScreenColumn::text(tr("الحالة"), [](const ContactWithBalance&) { return QString(); })
            .withRole([](const ContactWithBalance& row, int role) -> QVariant {
                if (role == Qt::DecorationRole)
                    return row.contact.isActive
                        ? Icons::icon(IconName::Check, IconStyle::Outlined, AppTheme::current().success.foreground)
                        : Icons::icon(IconName::Close, IconStyle::Outlined, AppTheme::current().onSurfaceVariant);
                return {};
            }),
        contactsScreenColumn::text({},
                                   [](const ContactWithBalance& row) {
                                       const QString phone = ContactFilter::phoneOf(row.contact);
                                       const QString type = ContactFilter::typeLabel(row.contact.contactType);
                                       return phone == QLatin1String("-") ? type : phone + QStringLiteral(" · ") + type;
                                   }),
        contactsScreenColumn::text({}, &ContactFilter::balanceLine)
            .withRole([](const ContactWithBalance& row, int role) {
                return contactsScreenToneColour(row.totalReceivable >= row.totalPayable ? Tone::Success : Tone::Danger,
                                                role);
            }),
    };
}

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

ContactsScreen::ContactsScreen(ProviderContainer& container, Router& router, QWidget* parent)
    : QWidget(parent)
    , _container(container)
    , _router(router)
    , _contacts(new RecordTableModel<ContactWithBalance>(contactColumns(), this))
    , _shown(new RecordFilterProxyModel(_contacts, this))
    , _page(new ListPage(QStringLiteral("contacts"), tr("العملاء والموردين")))
{
    _tenantId = _container.read(currentTenantIdProvider).value_or(QString());
    _contacts->setRecordKey([](const ContactWithBalance& row) { return row.contact.id; });
    std::shared_ptr<ContactListReader> reader = _container.read(contactListReaderProvider);
    _feed = new ListFeed<ContactWithBalance, ContactListQuery, ContactFilter::ContactCounts>(
        _contacts,
        [reader](ContactListQuery query, qint64 offset, int count) { return reader->page(query, offset, count); },
        [reader](ContactListQuery query) { return ContactFilter::readCounts(reader, query.tenantId); },
        [this](const AsyncValue<ContactFilter::ContactCounts>& counts) { _showCounts(counts); },
        this);
    _feed->setSortColumns(QMap<int, ContactSortKey> {{0, ContactSortKey::Code}, {1, ContactSortKey::Name}});
    _page->searchLineEdit()->setPlaceholderText(tr("بحث بالاسم أو الكود أو الهاتف..."));

    auto* addButton = new ToolbarButton(
        IconName::Person, tr("إضافة جهة اتصال"), [this] { _openNew(); }, QStringLiteral("Ctrl+N"));
    addButton->setObjectName(QStringLiteral("contactsAddToolButton"));
    auto* refreshButton = new ToolbarButton(
        IconName::Refresh, tr("تحديث"), [this] { _feed->refresh(); }, QStringLiteral("F5"));
    refreshButton->setObjectName(QStringLiteral("contactsRefreshToolButton"));
    auto* exportButton = new ToolbarButton(
        IconName::Share, tr("تصدير"), [this] { SnackBarMessenger::of(this)->showMessage(tr("جاري التصدير...")); });
    exportButton->setObjectName(QStringLiteral("contactsExportToolButton"));
    _page->addToolbarAction(addButton);
    _page->addToolbarAction(new ToolbarSeparator);
    _page->addToolbarAction(refreshButton);
    _page->addToolbarAction(exportButton, true);

    // The four counts, over every contact whatever the tab or the search.
    _statsProgress = new QProgressBar;
    _statsProgress->setRange(0, 0);
    _statsProgress->setTextVisible(false);
    _statsProgress->setMaximumHeight(4);
    _statsRow = new QWidget;
    auto* statsLayout = new QHBoxLayout(_statsRow);
    const std::array<std::tuple<QString, IconName, Tone, QString>, 4> cards {{
        {tr("إجمالي"), IconName::People, Tone::Normal, QStringLiteral("total")},
        {tr("عملاء"), IconName::Person, Tone::Success, QStringLiteral("customers")},
        {tr("موردين"), IconName::Business, Tone::Warning, QStringLiteral("vendors")},
        {tr("نشط"), IconName::Check, Tone::Normal, QStringLiteral("active")},
    }};
    for (const auto& [statTitle, icon, tone, name] : cards) {
        auto* value = new QLabel;
        value->setObjectName(name + QStringLiteral("StatLabel"));
        _statValues.append(value);
        statsLayout->addWidget(statCard(statTitle, icon, tone, value));
    }
    _page->addBand(_statsProgress, ListPage::Width::Wide);
    _page->addBand(_statsRow, ListPage::Width::Wide);

    _tabBar = new QTabBar;
    _tabBar->setObjectName(QStringLiteral("contactsTabBar"));
    _tabBar->setExpanding(false);
    for (int index = 0; index < 3; ++index)
        _tabBar->addTab(ContactFilter::tabName(index));
    _page->addBand(_tabBar);

    _page->setRecordModel(_shown,
                          TileColumns {.title = 1, .subtitle = tileLineColumn, .trailing = balanceColumn},
                          {tileLineColumn, balanceColumn});
    auto* emptyAdd = new QPushButton(Icons::icon(IconName::Person), tr("إضافة جهة اتصال"));
    emptyAdd->setObjectName(QStringLiteral("contactsEmptyAddButton"));
    _page->setEmptyState(IconName::People, tr("لا توجد جهات اتصال"), emptyAdd);

    _countLabel = new QLabel;
    _countLabel->setObjectName(QStringLiteral("contactsCountLabel"));
    _filterLabel = new QLabel;
    _filterLabel->setObjectName(QStringLiteral("contactsFilterLabel"));
    _page->setStatus({_countLabel}, {_filterLabel});

    auto* mobileAdd = new QPushButton(Icons::icon(IconName::Person), tr("إضافة"));
    mobileAdd->setObjectName(QStringLiteral("contactsAddButton"));
    mobileAdd->setProperty("variant", QStringLiteral("filled"));
    _page->addNarrowFloatingAction(mobileAdd);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(_page);

    connect(_tabBar, &QTabBar::currentChanged, this, &ContactsScreen::_setTab);
    connect(_page, &ListPage::searchChanged, this, &ContactsScreen::_readShown);
    connect(_page, &ListPage::wideChanged, this, [this] { _showCounts(_counts); });
    connect(emptyAdd, &QPushButton::clicked, this, &ContactsScreen::_openNew);
    connect(mobileAdd, &QPushButton::clicked, this, &ContactsScreen::_openNew);
    connect(_page, &ListPage::recordActivated, this, [this](int row) {
        startDetached(_router.push(QStringLiteral("/contacts/") + _contacts->record(row).contact.id),
                      QStringLiteral("Opening a page"));
    });

    // A new contact, an edit or a debt moves the rows read so far and the counts.
    onBookChanged(_container, this, ContactListReader::tables(), [this] { _feed->refresh(); });
    _readShown();
}

QString ContactsScreen::searchText() const
{
    return _page->searchText();
}

void ContactsScreen::setSearchText(const QString& text)
{
    _page->setSearchText(text);
}

void ContactsScreen::_setTab(int index)
{
    _tabIndex = index;
    _readShown();
}

void ContactsScreen::_readShown()
{
    _filterLabel->setText(ContactFilter::tabName(_tabIndex));
    _showCounts(_counts); // the count of the tab now shown
    _feed->setQuery(ContactFilter::queryOf(_tenantId, _tabIndex, _page->searchText()));
}

void ContactsScreen::_showCounts(const AsyncValue<ContactFilter::ContactCounts>& counts)
{
    _counts = counts;
    const ContactFilter::ContactCounts* figures = counts.valueOrNull();
    _countLabel->setText(figures ? QString::number(ContactFilter::countOfTab(*figures, _tabIndex)) + tr(" جهة اتصال")
                                 : QStringLiteral("..."));
    const bool isWide = _page->isWide();
    _statsProgress->setVisible(isWide && counts.isLoading());
    _statsRow->setVisible(isWide && figures);
    if (figures) {
        const ContactStats& all = figures->all;
        const std::array<qint64, 4> values {all.total, all.customers, all.vendors, all.active};
        for (int index = 0; index < 4; ++index)
            _statValues[index]->setText(QString::number(values[static_cast<std::size_t>(index)]));
    }
}

void ContactsScreen::_openNew()
{
    startDetached(_router.push(QStringLiteral("/contacts/new")), QStringLiteral("Opening a page"));
}

} // namespace ledrovo
