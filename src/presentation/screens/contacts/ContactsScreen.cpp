#include "presentation/screens/contacts/ContactsScreen.h"

#include "core/theme/AppTheme.h"
#include "core/utils/ResponsiveContext.h"
#include "core/widgets/AppBar.h"
#include "core/widgets/DataTableView.h"
#include "core/widgets/DesktopStatusBar.h"
#include "core/widgets/DesktopToolbar.h"
#include "core/widgets/KitDialog.h"
#include "core/widgets/KitWidgets.h"
#include "core/widgets/MobileListView.h"
#include "core/widgets/RecordFilterProxyModel.h"
#include "core/widgets/TextField.h"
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
#include <QStackedWidget>
#include <QTabBar>
#include <QTableView>
#include <QToolButton>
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
                         return contact.nameAr && !contact.nameAr->isEmpty() && *contact.nameAr != contact.name
                             ? contact.name + QStringLiteral(" · ") + *contact.nameAr
                             : contact.name;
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
{
    const QString title = tr("العملاء والموردين");

    // Wide windows: the toolbar with the search field.
    auto* titleLabel = new QLabel(title);
    setTextStyle(titleLabel, TextStyle::TitleMedium);
    _searchEdit = new QLineEdit;
    _searchEdit->setObjectName(QStringLiteral("contactsSearchLineEdit"));
    _searchEdit->setPlaceholderText(tr("بحث بالاسم أو الكود أو الهاتف..."));
    _searchEdit->addAction(Icons::icon(IconName::Search), QLineEdit::LeadingPosition);
    _searchEdit->setFixedWidth(300);
    auto* centre = new QWidget;
    auto* centreLayout = new QHBoxLayout(centre);
    // The bar is only as high as the field: margins here would squeeze it and cut its text.
    centreLayout->setContentsMargins(0, 0, 0, 0);
    centreLayout->addStretch();
    centreLayout->addWidget(titleLabel);
    centreLayout->addSpacing(ThemeData::Spacing::large);
    centreLayout->addWidget(_searchEdit);
    centreLayout->addStretch();
    auto* addButton = new ToolbarButton(
        IconName::Person,
        tr("إضافة جهة اتصال"),
        [this] { _open(QStringLiteral("/contacts/new")); },
        QStringLiteral("Ctrl+N"));
    addButton->setObjectName(QStringLiteral("contactsAddToolButton"));
    auto* refreshButton = new ToolbarButton(
        IconName::Refresh, tr("تحديث"), [this] { _refresh(); }, QStringLiteral("F5"));
    refreshButton->setObjectName(QStringLiteral("contactsRefreshToolButton"));
    auto* exportButton = new ToolbarButton(
        IconName::Share, tr("تصدير"), [this] { SnackBarMessenger::of(this)->showMessage(tr("جاري التصدير...")); });
    exportButton->setObjectName(QStringLiteral("contactsExportToolButton"));
    _desktopBar = new DesktopToolbar({addButton, new ToolbarSeparator, refreshButton}, centre, {exportButton});

    // Narrow windows: the title bar with a search action.
    _mobileBar = new AppBar(title);
    auto* searchButton = new QToolButton;
    searchButton->setObjectName(QStringLiteral("contactsSearchButton"));
    searchButton->setIcon(Icons::icon(IconName::Search));
    searchButton->setToolTip(tr("بحث"));
    _mobileBar->addAction(searchButton);

    // The four counts, over every contact whatever the tab or the search.
    _statsProgress = new QProgressBar;
    _statsProgress->setRange(0, 0);
    _statsProgress->setTextVisible(false);
    _statsProgress->setMaximumHeight(4);
    _statsRow = new QWidget;
    auto* statsLayout = new QHBoxLayout(_statsRow);
    const std::array<std::tuple<QString, IconName, Tone>, 4> cards {{
        {tr("إجمالي"), IconName::People, Tone::Normal},
        {tr("عملاء"), IconName::Person, Tone::Success},
        {tr("موردين"), IconName::Business, Tone::Warning},
        {tr("نشط"), IconName::Check, Tone::Normal},
    }};
    const QStringList statNames {
        QStringLiteral("total"), QStringLiteral("customers"), QStringLiteral("vendors"), QStringLiteral("active")};
    for (int index = 0; index < 4; ++index) {
        auto* value = new QLabel;
        value->setObjectName(statNames[index] + QStringLiteral("StatLabel"));
        _statValues.append(value);
        const auto& [statTitle, icon, tone] = cards[static_cast<std::size_t>(index)];
        statsLayout->addWidget(statCard(statTitle, icon, tone, value));
    }

    _tabBar = new QTabBar;
    _tabBar->setObjectName(QStringLiteral("contactsTabBar"));
    _tabBar->setExpanding(false);
    for (int index = 0; index < 3; ++index)
        _tabBar->addTab(ContactFilter::tabName(index));

    _table = new DataTableView;
    _table->setObjectName(QStringLiteral("contactsTable"));
    _table->setRecordModel(_shown);
    _table->tableView()->setColumnHidden(tileLineColumn, true);
    _table->tableView()->setColumnHidden(balanceColumn, true);
    _list = new MobileListView(TileColumns {.title = 1, .subtitle = tileLineColumn, .trailing = balanceColumn});
    _list->setObjectName(QStringLiteral("contactsList"));
    _list->setRecordModel(_shown);

    _empty = new QWidget;
    auto* emptyLayout = new QVBoxLayout(_empty);
    auto* emptyText = new QLabel(tr("لا توجد جهات اتصال"));
    emptyText->setObjectName(QStringLiteral("contactsEmptyLabel"));
    setTextStyle(emptyText, TextStyle::TitleMedium);
    auto* emptyAdd = new QPushButton(Icons::icon(IconName::Person), tr("إضافة جهة اتصال"));
    emptyAdd->setObjectName(QStringLiteral("contactsEmptyAddButton"));
    emptyLayout->addStretch();
    emptyLayout->addWidget(iconLabel(IconName::People, 64, AppTheme::current().onSurfaceVariant), 0, Qt::AlignCenter);
    emptyLayout->addWidget(emptyText, 0, Qt::AlignCenter);
    emptyLayout->addWidget(emptyAdd, 0, Qt::AlignCenter);
    emptyLayout->addStretch();
    _errorLabel = new QLabel;
    _errorLabel->setAlignment(Qt::AlignCenter);
    _errorLabel->setWordWrap(true);
    _views = new QStackedWidget;
    for (QWidget* view :
         {static_cast<QWidget*>(_table), static_cast<QWidget*>(_list), _empty, static_cast<QWidget*>(_errorLabel)})
        _views->addWidget(view);

    _countLabel = new QLabel;
    _countLabel->setObjectName(QStringLiteral("contactsCountLabel"));
    _filterLabel = new QLabel;
    _filterLabel->setObjectName(QStringLiteral("contactsFilterLabel"));
    _statusBar = new DesktopStatusBar({_countLabel}, {_filterLabel});

    auto* mobileAdd = new QPushButton(Icons::icon(IconName::Person), tr("إضافة"));
    mobileAdd->setObjectName(QStringLiteral("contactsAddButton"));
    mobileAdd->setProperty("variant", QStringLiteral("filled"));
    _mobileAdd = new QWidget;
    auto* addRow = new QHBoxLayout(_mobileAdd);
    addRow->setContentsMargins(ThemeData::Spacing::large, 0, ThemeData::Spacing::large, ThemeData::Spacing::large);
    addRow->addStretch();
    addRow->addWidget(mobileAdd);

    // The wide-window bars never hold the window wide: they are hidden below the desktop width, and a window
    // narrowed past them must be free to shrink before it hears that it is narrow.
    _desktopBar->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    _statsRow->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->setSpacing(0);
    layout->addWidget(_desktopBar);
    layout->addWidget(_mobileBar);
    layout->addWidget(_statsProgress);
    layout->addWidget(_statsRow);
    layout->addWidget(_tabBar);
    layout->addWidget(_views, 1);
    layout->addWidget(_mobileAdd);
    layout->addWidget(_statusBar);

    connect(_tabBar, &QTabBar::currentChanged, this, &ContactsScreen::_setTab);
    connect(_searchEdit, &QLineEdit::textEdited, this, &ContactsScreen::setSearchText);
    connect(searchButton, &QToolButton::clicked, this, [this] { _askSearch(); });
    connect(emptyAdd, &QPushButton::clicked, this, [this] { _open(QStringLiteral("/contacts/new")); });
    connect(mobileAdd, &QPushButton::clicked, this, [this] { _open(QStringLiteral("/contacts/new")); });
    const auto openContact
        = [this](int row) { _open(QStringLiteral("/contacts/") + _contacts->record(row).contact.id); };
    connect(_table, &DataTableView::recordActivated, this, openContact);
    connect(_list, &MobileListView::recordActivated, this, openContact);

    container.listen(
        contactStatsProvider, this, [this](const auto& stats) { _showStats(stats); }, true);
    _listen();
    _applyLayout();
}

void ContactsScreen::setSearchText(const QString& text)
{
    _search = text;
    if (_searchEdit->text() != text)
        _searchEdit->setText(text);
    _show();
}

void ContactsScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    _applyLayout();
}

void ContactsScreen::_setTab(int index)
{
    _tabIndex = index;
    _listen();
}

void ContactsScreen::_listen()
{
    disconnect(_rowsConnection);
    const auto provider = contactsWithBalanceProvider(ContactFilter::typeOfTab(_tabIndex));
    _rowsConnection = _container.listen(
        provider,
        this,
        [this](const AsyncValue<QList<ContactWithBalance>>& rows) {
            _rows = rows;
            _show();
        },
        true);
}

void ContactsScreen::_show()
{
    _filterLabel->setText(ContactFilter::tabName(_tabIndex));
    _rows.when(
        [&](const QList<ContactWithBalance>& rows) {
            _countLabel->setText(QString::number(rows.size()) + tr(" جهة اتصال"));
            const QList<ContactWithBalance> shown = ContactFilter::matching(rows, _search);
            _contacts->setRecords(shown);
            _views->setCurrentWidget(shown.isEmpty()  ? _empty
                                         : _isDesktop ? static_cast<QWidget*>(_table)
                                                      : static_cast<QWidget*>(_list));
        },
        [&] { _countLabel->setText(QStringLiteral("...")); },
        [&](const QString& error) {
            _countLabel->setText(QStringLiteral("..."));
            _errorLabel->setText(QStringLiteral("Error: ") + error);
            _views->setCurrentWidget(_errorLabel);
        });
}

void ContactsScreen::_showStats(const AsyncValue<ContactStats>& stats)
{
    _statsProgress->setVisible(_isDesktop && stats.isLoading());
    _statsRow->setVisible(_isDesktop && stats.hasData());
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

void ContactsScreen::_applyLayout()
{
    const bool isDesktop = ResponsiveContext::of(this).useDesktopLayout();
    if (isDesktop == _isDesktop && _views->currentIndex() >= 0 && _desktopBar->isVisible() == isDesktop)
        return;
    _isDesktop = isDesktop;
    _desktopBar->setVisible(isDesktop);
    _statusBar->setVisible(isDesktop);
    _mobileBar->setVisible(!isDesktop);
    _mobileAdd->setVisible(!isDesktop);
    _showStats(_container.read(contactStatsProvider));
    _show();
}

void ContactsScreen::_open(const QString& location)
{
    _router.push(location);
}

QCoro::Task<> ContactsScreen::_askSearch()
{
    // The field opens empty; every change applies at once, "مسح" empties the search.
    auto* dialog
        = new KitDialog(QStringLiteral("contactsSearchDialog"), tr("بحث"), IconName::Search, Tone::Normal, this);
    auto* field = new TextField(
        {QStringLiteral("contactsSearchDialogField"), {}, tr("ابحث بالاسم أو الكود أو الهاتف..."), IconName::Search});
    dialog->addContent(field);
    QPushButton* clear
        = dialog->addButton(QStringLiteral("contactsSearchClearButton"), tr("مسح"), KitDialog::ButtonRole::Cancel);
    dialog->addButton(QStringLiteral("contactsSearchApplyButton"), tr("بحث"), KitDialog::ButtonRole::Accept);
    QPointer<ContactsScreen> self(this);
    connect(field->lineEdit(), &QLineEdit::textEdited, this, &ContactsScreen::setSearchText);
    connect(clear, &QPushButton::clicked, this, [this] { setSearchText({}); });
    field->lineEdit()->setFocus();
    co_await dialog->answer();
}

} // namespace ledrovo
