/*
 * Runs the debts screen: two tabs choose the kind, a feed reads the matching rows and total, and
 * bands around the list hold the total card and the buttons. A change of tab or search goes
 * through _showKind, which relabels the screen and gives the feed a new query; totals come back
 * through _showTotals. Changes in the book refresh the feed. Dialogs and the report run as
 * detached coroutines, which copy what they need into locals before waiting. The widgets must be
 * built before the first _showKind, which uses them.
 */
#include "presentation/screens/debts/DebtsScreen.h"

#include "data/errors/ErrorMessages.h"
#include "gui/theme/AppTheme.h"
#include "gui/ui/SnackBarMessenger.h"
#include "kit/DataTableView.h"
#include "kit/KitWidgets.h"
#include "kit/ProgressDialog.h"
#include "kit/ToolbarButton.h"
#include "platform/money/Money.h"
#include "platform/services/DetachedTask.h"
#include "platform/state/ProviderContainer.h"
#include "presentation/screens/debts/DebtDialogs.h"
#include "presentation/screens/debts/DebtRows.h"
#include "presentation/widgets/documents/PdfActionsSheet.h"
#include "providers/BookChanges.h"
#include "providers/DatabaseProviders.h"
#include "providers/ListReaderProviders.h"
#include "providers/debts/DebtEntry.h"
#include "providers/documents/Documents.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>

#include <limits>

namespace ledrovo
{

namespace
{

bool debtsScreenIsReceivable(const QString& debtType)
{
    return debtType == QLatin1String("receivable");
}

// Starts one of the screen's own steps without waiting for it.
std::function<void()> starter(DebtsScreen* screen, QCoro::Task<> (DebtsScreen::*step)(), const char* context)
{
    // The lambda keeps the bare context pointer and reads it only when it runs, so pass a string
    // literal or other text that outlives the button. The screen pointer must stay valid as long.
    return [screen, step, context] { startDetached((screen->*step)(), QString::fromLatin1(context)); };
}

} // namespace

// The tenant is read once here and used for the list and the report alike; the screen does not
// follow a later change of tenant.
DebtsScreen::DebtsScreen(ProviderContainer& container, Router& /*router*/, QWidget* parent)
    : RecordListScreen(
        QStringLiteral("debts"),
        tr("الديون"),
        DebtRows::columns(),
        [](const DebtWithContact& row) { return row.debt.id; },
        parent)
    , _container(container)
    , _tenantId(container.read(currentTenantIdProvider).value_or(QString()))
{
    std::shared_ptr<DebtListReader> reader = _container.read(debtListReaderProvider);
    // The totals function takes its query by value, so clearing the search there leaves the feed's
    // query for the rows as it was. Searching a name narrows the list while the card keeps the
    // whole sum.
    _feed = feedFrom<DebtListQuery, DebtListTotals>(
        reader,
        // The total is the kind's, whatever the search.
        [reader](DebtListQuery query) {
            query.search.clear();
            return reader->totals(query);
        },
        [this](const AsyncValue<DebtListTotals>& totals) { _showTotals(totals); });
    // Description and status have no entry here, so they have no sort key.
    _feed->setSortColumns(QMap<DebtColumn, DebtSortKey> {{DebtColumn::Contact, DebtSortKey::Contact},
                                                         {DebtColumn::Date, DebtSortKey::Date},
                                                         {DebtColumn::DueDate, DebtSortKey::DueDate},
                                                         {DebtColumn::Remaining, DebtSortKey::Remaining}});
    _buildActions();
    _buildTabs();
    _buildTotalBand();
    showRecordsAs(TileParts<DebtColumn> {
        .title = DebtColumn::Contact, .subtitle = DebtColumn::Status, .trailing = DebtColumn::Remaining});
    _buildFooter();

    // The signal only triggers _showKind, which reads the search text from the page itself, so tab
    // and search are always taken together.
    connect(page(), &ListPage::searchChanged, this, &DebtsScreen::_showKind);
    connect(page()->table()->tableView()->selectionModel(),
            &QItemSelectionModel::currentChanged,
            this,
            &DebtsScreen::_updatePayButton);
    // After a payment the current cell can stay where it is while the debt under it is paid off.
    // currentChanged would be silent then, so the button is also updated when records change.
    connect(records(), &RecordTableModelBase::recordsChanged, this, &DebtsScreen::_updatePayButton);
    connect(page(), &ListPage::recordActivated, this, [this](int row) {
        startDetached(_showDetails(row), QStringLiteral("Showing a debt"));
    });
    // A payment, a new debt or a renamed contact moves the rows read so far and the total.
    onBookChanged(_container, this, DebtListReader::tables(), [this] { _feed->refresh(); });
    // Comes last because it reads the tab bar and writes to the total labels and icons made above.
    // It also gives the feed its first query from this screen.
    _showKind();
}

// The report and a new contact, in the toolbar on wide windows and in the app bar on narrow ones.
void DebtsScreen::_buildActions()
{
    // Each pass makes its own pair of buttons, since a widget can have only one parent. The suffix
    // keeps the object names apart, as in exportReportButton and exportReportNarrowButton.
    for (const bool isWide : {true, false}) {
        const QString suffix = isWide ? QStringLiteral("Button") : QStringLiteral("NarrowButton");
        auto* exportButton = new ToolbarButton(
            IconName::Print, tr("تصدير تقرير PDF"), starter(this, &DebtsScreen::_exportReport, "Exporting debts"));
        exportButton->setObjectName(QStringLiteral("exportReport") + suffix);
        auto* contactButton = new ToolbarButton(
            IconName::Person, tr("إضافة جهة اتصال"), starter(this, &DebtsScreen::_addContact, "Adding a contact"));
        contactButton->setObjectName(QStringLiteral("addContact") + suffix);
        for (QWidget* action : {static_cast<QWidget*>(contactButton), static_cast<QWidget*>(exportButton)}) {
            if (isWide)
                page()->addToolbarAction(action, true);
            else
                page()->addNarrowAction(action);
        }
    }
}

void DebtsScreen::_buildTabs()
{
    // The order of the tabs is a rule: debtType takes index 1 as payable and any other as
    // receivable.
    _tabBar = new QTabBar;
    _tabBar->setObjectName(QStringLiteral("debtsTabBar"));
    _tabBar->addTab(Icons::icon(IconName::ChevronForward, IconStyle::Outlined, AppTheme::current().success.foreground),
                    tr("لك (مدينون)"));
    _tabBar->addTab(Icons::icon(IconName::ArrowBack, IconStyle::Outlined, AppTheme::current().danger.foreground),
                    tr("عليك (دائنون)"));
    _tabBar->setExpanding(false);
    page()->addBand(_tabBar);
    // Connected after the tabs are added, because QTabBar emits currentChanged for its first tab,
    // and _showKind would then use total labels that do not exist yet.
    connect(_tabBar, &QTabBar::currentChanged, this, &DebtsScreen::_showKind);
}

// The open total of the kind shown, in a card.
void DebtsScreen::_buildTotalBand()
{
    _totalCaption = new QLabel;
    _totalLabel = new QLabel;
    _totalLabel->setObjectName(QStringLiteral("debtsTotalLabel"));
    setTextStyle(_totalLabel, TextStyle::TitleLarge);
    auto* totalRow = new QWidget;
    auto* totalLayout = new QHBoxLayout(totalRow);
    // The order fixes the positions _showKind relies on: icon 0 is for receivables and icon 1 for
    // payables. Both are made once and only shown or hidden later.
    for (const auto& [icon, tone] : {std::pair {IconName::BarChart, Tone::Success}, {IconName::Wallet, Tone::Danger}}) {
        _totalIcons.append(iconLabel(icon, 40, AppTheme::current().tone(tone).foreground));
        totalLayout->addWidget(_totalIcons.last());
    }
    totalLayout->addWidget(_totalCaption);
    totalLayout->addStretch();
    totalLayout->addWidget(_totalLabel);
    // Kept in a member so that _showTotals can hide the card without touching the band around it.
    _totalCard = card({totalRow}, Tone::Normal);
    auto* totalBand = new QWidget;
    auto* totalBandLayout = new QHBoxLayout(totalBand);
    totalBandLayout->setContentsMargins(
        ThemeData::Spacing::large, ThemeData::Spacing::small, ThemeData::Spacing::large, ThemeData::Spacing::small);
    totalBandLayout->addWidget(_totalCard);
    page()->addBand(totalBand);
}

// Under the list: a payment for the chosen debt, and a new debt.
void DebtsScreen::_buildFooter()
{
    _payButton = new QPushButton(Icons::icon(IconName::Wallet), tr("تسجيل سداد"));
    _payButton->setObjectName(QStringLiteral("debtsPayButton"));
    connect(_payButton, &QPushButton::clicked, this, starter(this, &DebtsScreen::_payChosen, "Recording a payment"));
    // The button is created even though it is added to the band last; the stretch between the two
    // pushes them to opposite ends.
    QPushButton* newDebt = newRecordButton(IconName::Add,
                                           tr("دين جديد"),
                                           QStringLiteral("newDebtButton"),
                                           starter(this, &DebtsScreen::_addDebt, "Adding a debt"));
    newDebt->setProperty("variant", QStringLiteral("filled"));
    auto* actionsBand = new QWidget;
    auto* actions = new QHBoxLayout(actionsBand);
    actions->setContentsMargins(ThemeData::Spacing::large, 0, ThemeData::Spacing::large, ThemeData::Spacing::large);
    actions->addWidget(_payButton);
    actions->addStretch();
    actions->addWidget(newDebt);
    page()->addFooterBand(actionsBand);
}

QString DebtsScreen::debtType() const
{
    // An index of -1, which a tab bar without a current tab gives, also counts as receivable.
    return _tabBar->currentIndex() == 1 ? QStringLiteral("payable") : QStringLiteral("receivable");
}

std::optional<DebtWithContact> DebtsScreen::selectedDebt() const
{
    const int row = page()->currentRow();
    // Covers both no current row, which is below 0, and a row past the end of the records held
    // now.
    if (row < 0 || row >= records()->rowCount())
        return std::nullopt;
    return records()->record(row);
}

void DebtsScreen::_showKind()
{
    // Derived from the tab bar on each call and kept nowhere else, so the caption, tone, icon,
    // empty text and query below cannot disagree about the kind.
    const bool isOwedToUs = debtsScreenIsReceivable(debtType());
    _totalCaption->setText(isOwedToUs ? tr("إجمالي ما لك") : tr("إجمالي ما عليك"));
    Tones::apply(_totalLabel, isOwedToUs ? Tone::Success : Tone::Danger);
    _totalIcons.at(0)->setVisible(isOwedToUs);
    _totalIcons.at(1)->setVisible(!isOwedToUs);
    page()->setEmptyState(IconName::Wallet, isOwedToUs ? tr("لا توجد ديون لك") : tr("لا توجد ديون عليك"));
    // Carries the tab's kind and the search text together, so switching tabs keeps the search.
    _feed->setQuery(DebtListQuery {
        .tenantId = _tenantId, .debtType = debtTypeFromText(debtType()), .search = page()->searchText()});
    _updatePayButton();
}

void DebtsScreen::_showTotals(const AsyncValue<DebtListTotals>& totals)
{
    // A failed or pending total hides the card; the list stays.
    _totalCard->setVisible(totals.hasData());
    // Without a value the label keeps its old text, which does not show because the card was
    // hidden just above. The kind comes from the tab that is current when the totals arrive.
    if (const DebtListTotals* value = totals.valueOrNull()) {
        const DebtType type = debtsScreenIsReceivable(debtType()) ? DebtType::Receivable : DebtType::Payable;
        // Sums are kept by currency and never added across currencies here: the open amounts of
        // the kind are paired with their decimals first and then joined into one text.
        _totalLabel->setText(
            DebtEntry::totalsText(DebtEntry::currencyTotals(value->openByCurrency(type), value->decimals)));
    }
}

void DebtsScreen::_updatePayButton()
{
    const std::optional<DebtWithContact> chosen = selectedDebt();
    // An empty choice ends the test before the debt is looked at, so the button is off when
    // nothing is chosen.
    _payButton->setEnabled(chosen && DebtEntry::isPayable(chosen->debt));
}

QCoro::Task<> DebtsScreen::_payChosen()
{
    const std::optional<DebtWithContact> chosen = selectedDebt();
    // The choice is read anew when the task runs, so the test is repeated and not taken from the
    // button.
    if (!chosen || !DebtEntry::isPayable(chosen->debt))
        co_return;
    ProviderContainer& container = _container;
    QWidget* parent = this;
    // The copy lives in the coroutine's frame for as long as the dialog is awaited, while a
    // refresh of the feed may replace the records it came from.
    DebtWithContact debt = *chosen;
    co_await DebtDialogs::recordPayment(container, parent, debt);
}

QCoro::Task<> DebtsScreen::_showDetails(int sourceRow)
{
    if (sourceRow < 0 || sourceRow >= records()->rowCount())
        co_return;
    QWidget* parent = this;
    // Copied for the same reason as in _payChosen: the records can change while the details are
    // open.
    DebtWithContact debt = records()->record(sourceRow);
    co_await DebtDialogs::showDetails(parent, debt);
}

QCoro::Task<> DebtsScreen::_addDebt()
{
    ProviderContainer& container = _container;
    QWidget* parent = this;
    // Fixed when the button is pressed, so the dialog keeps the kind of the tab it was opened
    // from.
    QString type = debtType();
    co_await DebtDialogs::addDebt(container, parent, type);
}

QCoro::Task<> DebtsScreen::_addContact()
{
    ProviderContainer& container = _container;
    QWidget* parent = this;
    co_await DebtDialogs::addContact(container, parent);
}

QCoro::Task<> DebtsScreen::_exportReport()
{
    // The screen may be closed during any of the waits below. A QPointer turns null when its
    // object is destroyed, so it is tested after each wait before members are used again.
    QPointer<DebtsScreen> self(this);
    QWidget* parent = this;
    const std::optional<QString> chosen = co_await DebtDialogs::chooseReportType(parent);
    if (!chosen || !self)
        co_return;
    // The kind comes from the dialog and may differ from the open tab; inside this function the
    // name hides the debtType method.
    const QString debtType = *chosen;
    // Every debt of that kind, in the list's order, not only the pages the list has read.
    const DebtListQuery query {.tenantId = _tenantId, .debtType = debtTypeFromText(debtType)};
    // Shared ownership in the frame keeps the reader alive through the wait, even if the screen
    // goes away.
    std::shared_ptr<DebtListReader> reader = _container.read(debtListReaderProvider);
    try {
        // Offset 0 with the largest int as the count asks for the whole list as one page. The
        // query sets no search, so text in the search box does not narrow the report.
        QCoro::Task<QList<DebtWithContact>> reading = reader->page(query, 0, std::numeric_limits<int>::max());
        const QList<DebtPdfData> rows = DebtRows::reportRows(co_await reading);
        if (!self)
            co_return;
        double total = 0.0;
        // Adds up what is left and not the original amounts: rows with 10.5 and 4.25 remaining
        // give 14.75, and no rows give 0. Rounding to the largest number of decimals avoids
        // cutting off the smaller units.
        for (const DebtPdfData& row : rows)
            total = Money::plus(total, row.remainingAmount, Money::largestDecimals);
        QCoro::Task<QByteArray> building = Documents::debtsReportPdf(rows, debtType, total);
        QString name = QStringLiteral("debtReportProgress");
        QString text = tr("جاري إنشاء PDF...");
        const QByteArray bytes = co_await ProgressDialog::whileRunning(parent, name, text, std::move(building));
        // The PDF is finished even if the screen has closed meanwhile; it is then dropped, as
        // there is nothing to show the sheet on.
        if (self)
            PdfActionsSheet::show(self, Documents::debtsReportFileName(debtType), bytes);
    } catch (const std::exception& error) {
        // The failure is reported whether or not the screen still exists; only the message to the
        // user needs it.
        const QString failure = ErrorMessages::report(QStringLiteral("Building the debts report PDF failed"), error);
        if (self)
            SnackBarMessenger::of(self)->showMessage(tr("فشل في إنشاء PDF: ") + failure, Tone::Danger);
    }
}

} // namespace ledrovo
