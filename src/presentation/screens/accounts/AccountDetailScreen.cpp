/*
 * Builds the page of one account and keeps it in step with three providers keyed by the account's
 * id. The constructor lays out a balance card, an information card and a ledger table, then calls
 * _watch, whose listeners fill them as values arrive. The account decides what the whole page
 * shows (loading, error, not found or content), while the balance writes only to its label and the
 * ledger only to its own nested scaffold, so a failed ledger leaves the rest readable.
 */
#include "presentation/screens/accounts/AccountDetailScreen.h"

#include "data/errors/ErrorMessages.h"
#include "gui/router/Router.h"
#include "gui/theme/AppTheme.h"
#include "kit/AppBar.h"
#include "kit/DataTableView.h"
#include "kit/KitWidgets.h"
#include "kit/PageScaffold.h"
#include "kit/RecordFilterProxyModel.h"
#include "kit/RecordTableModel.h"
#include "platform/services/DetachedTask.h"
#include "platform/state/ProviderContainer.h"
#include "providers/DataProviders.h"
#include "providers/accounts/AccountScreenState.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace ledrovo
{

namespace
{

// The ledger has five columns, so at this minimum they need 480 pixels together; in less room the
// table's horizontal scroll bar takes over.
constexpr int ledgerMinimumColumnPixels = 96;

// Gives two decimals for an amount above zero and an empty string for the rest, so a ledger line
// with a debit of 250 and a credit of 0 leaves its credit cell blank.
QString amountOrEmpty(double amount)
{
    return amount > 0 ? Formatters::fixed(amount, 2) : QString();
}

QList<ColumnDescriptor<LedgerEntry>> ledgerColumns()
{
    using Column = ColumnDescriptor<LedgerEntry>;
    const auto translate = [](const char* text) { return QCoreApplication::translate("AccountDetailScreen", text); };
    Column debit = Column::money(translate("مدين"), [](const LedgerEntry& entry) { return entry.debit; });
    debit.format = [](const QVariant& raw) { return amountOrEmpty(raw.toDouble()); };
    Column credit = Column::money(translate("دائن"), [](const LedgerEntry& entry) { return entry.credit; });
    credit.format = [](const QVariant& raw) { return amountOrEmpty(raw.toDouble()); };
    Column balance = Column::money(translate("الرصيد"), [](const LedgerEntry& entry) { return entry.balance; });
    // Unlike debit and credit, a balance of zero or below is still printed, since it is a running
    // total.
    balance.format = [](const QVariant& raw) { return Formatters::fixed(raw.toDouble(), 2); };
    return {
        Column::date(translate("التاريخ"), [](const LedgerEntry& entry) { return entry.date; }),
        Column::text(translate("البيان"), [](const LedgerEntry& entry) { return entry.description; })
            .withWidthShare(3)
            .withRole([](const LedgerEntry& entry, int role) {
                // The table cuts long text at its right end, so the tooltip carries the whole
                // description.
                return role == Qt::ToolTipRole ? QVariant(entry.description) : QVariant();
            }),
        debit,
        credit,
        balance.withRole([](const LedgerEntry& entry, int role) -> QVariant {
            if (role == Qt::ForegroundRole && entry.balance < 0)
                return AppTheme::current().danger.foreground;
            return {};
        }),
    };
}

// Makes one value of the information card. The label has no parent yet; the grid it is added to
// gives it one. The alignment is resolved here for the page's direction: on a right-to-left page
// leading becomes right, and AlignAbsolute stops the label from flipping it again for its own
// text.
QLabel* informationValue(const QString& text, const QString& name, Qt::LayoutDirection direction)
{
    auto* value = new QLabel(text);
    value->setObjectName(name);
    value->setWordWrap(true);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Codes and English names start the line on the page's reading side too, beside their label.
    value->setAlignment(QStyle::visualAlignment(direction, Qt::AlignLeading | Qt::AlignVCenter) | Qt::AlignAbsolute);
    return value;
}

} // namespace

// The widgets come first and _watch last, because its listeners write to the labels, the
// information column, the ledger model and both scaffolds made here.
AccountDetailScreen::AccountDetailScreen(ProviderContainer& container,
                                         Router& router,
                                         QString accountId,
                                         QWidget* parent)
    : QWidget(parent)
    , _router(router)
    , _accountId(std::move(accountId))
    , _page(new PageScaffold(QString()))
{
    setObjectName(QStringLiteral("accountDetailScreen"));
    auto* editButton = new QToolButton;
    editButton->setObjectName(QStringLiteral("editAccountButton"));
    editButton->setIcon(Icons::icon(IconName::Edit));
    editButton->setToolTip(tr("تعديل"));
    connect(editButton, &QToolButton::clicked, this, [this] {
        // Pushing a route is a task, so it runs detached from the click; an id of 42 opens
        // /accounts/42/edit.
        startDetached(_router.push(QStringLiteral("/accounts/") + _accountId + QStringLiteral("/edit")),
                      QStringLiteral("Opening a page"));
    });
    _page->addAction(editButton);

    auto* balanceTitle = new QLabel(tr("الرصيد الحالي"));
    _balanceLabel = new QLabel;
    _balanceLabel->setObjectName(QStringLiteral("accountBalanceLabel"));
    setTextStyle(_balanceLabel, TextStyle::HeadlineLarge);
    // Keeps the digits and sign of the amount in left-to-right order; a right-to-left page could
    // otherwise move a minus to the other end.
    _balanceLabel->setLayoutDirection(Qt::LeftToRight);
    auto* balanceContent = new QWidget;
    auto* balanceColumn = new QVBoxLayout(balanceContent);
    balanceColumn->setContentsMargins(
        ThemeData::Spacing::large, ThemeData::Spacing::large, ThemeData::Spacing::large, ThemeData::Spacing::large);
    balanceColumn->addWidget(balanceTitle);
    balanceColumn->addWidget(_balanceLabel);

    auto* informationContent = new QWidget;
    _informationColumn = new QVBoxLayout(informationContent);
    _informationColumn->setContentsMargins(
        ThemeData::Spacing::large, ThemeData::Spacing::large, ThemeData::Spacing::large, ThemeData::Spacing::large);

    auto* topRow = new QHBoxLayout;
    topRow->setSpacing(ThemeData::Spacing::large);
    topRow->addWidget(card({balanceContent}), 1);
    topRow->addWidget(card({informationContent}), 2);

    auto* ledgerHeading = new QLabel(tr("كشف الحساب"));
    setTextStyle(ledgerHeading, TextStyle::TitleMedium);

    _ledger = new RecordTableModel<LedgerEntry>(ledgerColumns(), this);
    _ledgerTable = new DataTableView;
    _ledgerTable->setObjectName(QStringLiteral("ledgerTable"));
    _ledgerTable->setRecordModel(new RecordFilterProxyModel(_ledger, this));
    _ledgerTable->tableView()->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    _ledgerTable->tableView()->setTextElideMode(Qt::ElideRight);
    // A narrow window scrolls the ledger sideways rather than cutting its dates.
    _ledgerTable->tableView()->horizontalHeader()->setMinimumSectionSize(ledgerMinimumColumnPixels);
    // A scaffold inside the page's own lets the ledger show its loading, empty and error states
    // within its card while the balance and the information stay in view. Its app bar is hidden,
    // since the page already has one.
    _ledgerArea = new PageScaffold(QString());
    _ledgerArea->setObjectName(QStringLiteral("ledgerArea"));
    _ledgerArea->setAppBarVisible(false);
    _ledgerArea->setBody(_ledgerTable);

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(
        ThemeData::Spacing::large, ThemeData::Spacing::large, ThemeData::Spacing::large, ThemeData::Spacing::large);
    column->setSpacing(ThemeData::Spacing::medium);
    column->addLayout(topRow);
    column->addWidget(ledgerHeading);
    column->addWidget(card({_ledgerArea}), 1);
    _page->setBody(body);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_page);
    _watch(container);
}

// The three providers answer in no fixed order, so the handlers of each touch only their own part
// of the page and rely on nothing the others have set.
void AccountDetailScreen::_watch(ProviderContainer& container)
{
    container.listen(
        accountProvider(_accountId),
        this,
        [this](const AsyncValue<std::optional<Account>>& account) {
            account.when(
                [this](const std::optional<Account>& found) {
                    // A read that succeeds without an account is not an error: the page turns to
                    // its empty state, and the return keeps the code below from reading an absent
                    // value.
                    if (!found) {
                        _page->appBar()->setTitle(tr("الحساب"));
                        _page->showEmpty(IconName::Info, tr("الحساب غير موجود"));
                        return;
                    }
                    // The Arabic name comes first, a null one gives way to the English, and if the
                    // result is empty the general word for an account stands in.
                    const QString title = found->nameAr.value_or(found->nameEn);
                    _page->appBar()->setTitle(title.isEmpty() ? tr("الحساب") : title);
                    // The rows are drawn anew each time the account is read (after an edit, too): the old ones go
                    // with their own widget, labels and layout together.
                    delete _information;
                    // Adding this widget to the information column below gives it a parent that
                    // owns it, while the member only points to it. On the first read that pointer
                    // is null, and deleting null does nothing.
                    _information = new QWidget;
                    _information->setObjectName(QStringLiteral("accountInformation"));
                    auto* grid = new QGridLayout(_information);
                    grid->setContentsMargins(0, 0, 0, 0);
                    grid->setHorizontalSpacing(ThemeData::Spacing::large);
                    const auto addRow = [grid](const QString& label, QLabel* value) {
                        // The row is taken once, before either widget goes in, because adding the
                        // label makes the count grow and the value would land one row lower. A new
                        // grid already counts one row, so the first pair goes to row 1 and the
                        // next to row 2.
                        const int row = grid->rowCount();
                        auto* labelText = new QLabel(label);
                        setTextStyle(labelText, TextStyle::BodySmall);
                        grid->addWidget(labelText, row, 0);
                        grid->addWidget(value, row, 1);
                    };
                    addRow(tr("رقم الحساب"),
                           informationValue(found->code, QStringLiteral("accountCodeLabel"), layoutDirection()));
                    addRow(tr("الاسم (عربي)"),
                           informationValue(found->nameAr.value_or(QStringLiteral("-")),
                                            QStringLiteral("accountNameArLabel"),
                                            layoutDirection()));
                    addRow(tr("الاسم (إنجليزي)"),
                           informationValue(found->nameEn, QStringLiteral("accountNameEnLabel"), layoutDirection()));
                    if (found->description && !found->description->isEmpty())
                        addRow(tr("الوصف"),
                               informationValue(
                                   *found->description, QStringLiteral("accountDescriptionLabel"), layoutDirection()));
                    grid->setColumnStretch(1, 1);
                    _informationColumn->addWidget(_information);
                    _page->showContent();
                },
                [this] {
                    _page->appBar()->setTitle(QString());
                    _page->showLoading();
                },
                [this](const QString& error) {
                    _page->appBar()->setTitle(QString());
                    _page->showError(QStringLiteral("Error: ") + error);
                });
        },
        true);

    container.listen(
        accountBalanceProvider(_accountId),
        this,
        [this](const AsyncValue<double>& balance) {
            balance.when(
                [this](double amount) {
                    _balanceLabel->setText(Formatters::fixed(amount, 2));
                    // Zero counts as good: only an amount below 0 gets the danger tone.
                    Tones::apply(_balanceLabel, amount < 0 ? Tone::Danger : Tone::Success);
                },
                [this] {
                    _balanceLabel->setText(QStringLiteral("..."));
                    // Drops the tone of the last amount, which would mean nothing beside the dots.
                    Tones::apply(_balanceLabel, Tone::Normal);
                },
                [this, &balance](const QString&) {
                    _balanceLabel->setText(tr("خطأ: ") + ErrorMessages::forUser(balance.error()));
                    Tones::apply(_balanceLabel, Tone::Normal);
                });
        },
        true);

    container.listen(
        accountLedgerProvider(_accountId),
        this,
        [this](const AsyncValue<AccountLedger>& ledger) {
            ledger.when(
                [this](const AccountLedger& rows) {
                    // The model is set even when there are no entries, so the rows of an earlier
                    // read go too.
                    _ledger->setRecords(rows.entries);
                    if (rows.entries.isEmpty())
                        _ledgerArea->showEmpty(IconName::ReceiptLong, tr("لا توجد حركات على هذا الحساب"));
                    else
                        _ledgerArea->showContent();
                },
                [this] { _ledgerArea->showLoading(); },
                [this, &ledger](const QString&) {
                    _ledgerArea->showError(tr("خطأ: ") + ErrorMessages::forUser(ledger.error()));
                });
        },
        true);
}

} // namespace ledrovo
