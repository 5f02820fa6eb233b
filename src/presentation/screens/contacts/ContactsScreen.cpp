#include "presentation/screens/contacts/ContactsScreen.h"

#include "core/theme/AppTheme.h"
#include "core/utils/DetachedTask.h"
#include "core/widgets/KitWidgets.h"
#include "core/widgets/ListPage.h"
#include "core/widgets/RecordFilterProxyModel.h"
#include "core/widgets/ToolbarButton.h"
#include "core/widgets/ToolbarSeparator.h"
#include "platform/router/Router.h"
#include "platform/state/ProviderContainer.h"
#include "platform/ui/SnackBarMessenger.h"
#include "presentation/screens/contacts/ContactFilter.h"
#include "providers/ContactProviders.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

namespace ledrovo
{

namespace
{

using Column = ColumnDescriptor<ContactWithBalance>;

// Columns after the table's seven: the tile's second line, shown on narrow windows only.
constexpr int tileLineColumn = 7;
constexpr int balanceColumn = 8;

QVariant toneColour(Tone tone, int role)
{
    return role == Qt::ForegroundRole ? QVariant(AppTheme::current().tone(tone).foreground) : QVariant();
}

QList<Column> contactColumns()
{
    const auto tr = [](const char* text) { return ContactsScreen::tr(text); };
    return {
        Column::text(tr("الكود"),
                     [](const ContactWithBalance& row) { return row.contact.code.value_or(QStringLiteral("-")); }),
        Column::text(tr("الاسم"),
                     [](const ContactWithBalance& row) {
                         const Contact& contact = row.contact;
                         return contact.nameAr && !contact.nameAr->isEmpty() ? *contact.nameAr : contact.name;
                     })
            .withWidthShare(3),
        Column::text(tr("النوع"),
                     [](const ContactWithBalance& row) { return ContactFilter::typeLabel(row.contact.contactType); })
            .withRole([](const ContactWithBalance& row, int role) {
                return toneColour(ContactFilter::typeTone(row.contact.contactType), role);
            }),
        Column::text(tr("الهاتف"), [](const ContactWithBalance& row) { return ContactFilter::phoneOf(row.contact); })
            .withWidthShare(2),
        Column::text(tr("له (مدين)"),
                     [](const ContactWithBalance& row) { return ContactFilter::positiveAmount(row.totalReceivable); })
            .withWidthShare(2)
            .withRole([](const ContactWithBalance& row, int role) {
                return row.totalReceivable > 0 ? toneColour(Tone::Success, role) : QVariant();
            }),
        Column::text(tr("عليه (دائن)"),
                     [](const ContactWithBalance& row) { return ContactFilter::positiveAmount(row.totalPayable); })
            .withWidthShare(2)
            .withRole([](const ContactWithBalance& row, int role) {
                return row.totalPayable > 0 ? toneColour(Tone::Danger, role) : QVariant();
            }),
        Column::text(tr("الحالة"), [](const ContactWithBalance&) { return QString(); })
            .withRole([](const ContactWithBalance& row, int role) -> QVariant {
                if (role == Qt::DecorationRole)
                    return row.contact.isActive
                        ? Icons::icon(IconName::Check, IconStyle::Outlined, AppTheme::current().success.foreground)
                        : Icons::icon(IconName::Close, IconStyle::Outlined, AppTheme::current().onSurfaceVariant);
                return {};
            }),
        Column::text({},
                     [](const ContactWithBalance& row) {
                         const QString phone = ContactFilter::phoneOf(row.contact);
                         const QString type = ContactFilter::typeLabel(row.contact.contactType);
                         return phone == QLatin1String("-") ? type : phone + QStringLiteral(" · ") + type;
                     }),
        Column::text({}, &ContactFilter::balanceLine).withRole([](const ContactWithBalance& row, int role) {
            return toneColour(row.totalReceivable >= row.totalPayable ? Tone::Success : Tone::Danger, role);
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
    _contacts->setRecordKey([](const ContactWithBalance& row) { return row.contact.id; });
    _page->searchLineEdit()->setPlaceholderText(tr("بحث بالاسم أو الكود أو الهاتف..."));

    auto* addButton = new ToolbarButton(
        IconName::Person, tr("إضافة جهة اتصال"), [this] { _openNew(); }, QStringLiteral("Ctrl+N"));
    addButton->setObjectName(QStringLiteral("contactsAddToolButton"));
    auto* refreshButton = new ToolbarButton(
        IconName::Refresh, tr("تحديث"), [this] { _refresh(); }, QStringLiteral("F5"));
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
    auto* addBand = new QWidget;
    auto* addRow = new QHBoxLayout(addBand);
    addRow->setContentsMargins(ThemeData::Spacing::large, 0, ThemeData::Spacing::large, ThemeData::Spacing::large);
    addRow->addStretch();
    addRow->addWidget(mobileAdd);
    _page->addFooterBand(addBand, ListPage::Width::Narrow);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(_page);

    connect(_tabBar, &QTabBar::currentChanged, this, &ContactsScreen::_setTab);
    connect(_page, &ListPage::searchChanged, this, &ContactsScreen::_search);
    connect(_page, &ListPage::wideChanged, this, [this] { _showStats(_container.read(contactStatsProvider)); });
    connect(emptyAdd, &QPushButton::clicked, this, &ContactsScreen::_openNew);
    connect(mobileAdd, &QPushButton::clicked, this, &ContactsScreen::_openNew);
    connect(_page, &ListPage::recordActivated, this, [this](int row) {
        _router.push(QStringLiteral("/contacts/") + _contacts->record(row).contact.id);
    });

    container.listen(
        contactStatsProvider, this, [this](const auto& stats) { _showStats(stats); }, true);
    _listen();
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
    _listen();
}

void ContactsScreen::_listen()
{
    disconnect(_rowsConnection);
    // A search over the tab before must not show its rows under this one.
    ++_searchRun;
    _rows = AsyncValue<QList<ContactWithBalance>>::loading();
    _page->showLoading();
    _countLabel->setText(QStringLiteral("..."));
    _filterLabel->setText(ContactFilter::tabName(_tabIndex));
    const auto provider = contactsWithBalanceProvider(ContactFilter::typeOfTab(_tabIndex));
    _rowsConnection = _container.listen(
        provider,
        this,
        [this](const AsyncValue<QList<ContactWithBalance>>& rows) {
            _rows = rows;
            startDetached(_show(), QStringLiteral("Searching the contacts"));
        },
        true);
}

void ContactsScreen::_search(const QString&)
{
    startDetached(_show(), QStringLiteral("Searching the contacts"));
}

QCoro::Task<> ContactsScreen::_show()
{
    if (_rows.hasError()) {
        _countLabel->setText(QStringLiteral("..."));
        _page->showError(tr("خطأ: ") + _rows.errorText(), [this] { _refresh(); });
        co_return;
    }
    const QList<ContactWithBalance>* rows = _rows.valueOrNull();
    if (!rows) {
        _countLabel->setText(QStringLiteral("..."));
        co_return;
    }
    _countLabel->setText(QString::number(rows->size()) + tr(" جهة اتصال"));
    // Only the latest search may show its rows; one that ends after a newer one started is dropped.
    const int run = ++_searchRun;
    QList<ContactWithBalance> delivered = *rows;
    QString search = _page->searchText();
    const QPointer<ContactsScreen> self(this);
    QList<ContactWithBalance> shown = co_await ContactFilter::matchingOnWorker(delivered, search);
    if (self && run == self->_searchRun)
        self->_contacts->setRecords(std::move(shown));
}

void ContactsScreen::_showStats(const AsyncValue<ContactStats>& stats)
{
    const bool isWide = _page->isWide();
    _statsProgress->setVisible(isWide && stats.isLoading());
    _statsRow->setVisible(isWide && stats.hasData());
    if (const ContactStats* counts = stats.valueOrNull()) {
        const std::array<qint64, 4> values {counts->total, counts->customers, counts->vendors, counts->active};
        for (int index = 0; index < 4; ++index)
            _statValues[index]->setText(QString::number(values[static_cast<std::size_t>(index)]));
    }
}

void ContactsScreen::_refresh()
{
    _container.invalidate(contactsWithBalanceProvider(ContactFilter::typeOfTab(_tabIndex)));
    _container.invalidate(contactStatsProvider);
    _listen();
}

void ContactsScreen::_openNew()
{
    _router.push(QStringLiteral("/contacts/new"));
}

} // namespace ledrovo
