/*
 * Shows one journal entry and keeps it current by listening to the entry's provider. Each delivery
 * goes to _showEntry(), which refills the header, lines and totals and then asks for the account
 * of each line. Accounts arrive separately through _showAccount(), which updates the matching
 * rows, so the lines are readable before their accounts are known. Posting a draft runs as a
 * detached task that may outlive the screen.
 */
#include "presentation/screens/transactions/TransactionDetailScreen.h"

#include "data/errors/ErrorMessages.h"
#include "gui/router/Router.h"
#include "gui/theme/AppTheme.h"
#include "gui/ui/Icons.h"
#include "kit/AppBar.h"
#include "kit/ConfirmDialog.h"
#include "kit/ContentCard.h"
#include "kit/DataTableView.h"
#include "kit/KitWidgets.h"
#include "kit/PageScaffold.h"
#include "kit/RecordFilterProxyModel.h"
#include "kit/WriteAction.h"
#include "platform/money/Money.h"
#include "platform/services/DetachedTask.h"
#include "platform/state/ProviderContainer.h"
#include "platform/text/Formatters.h"
#include "presentation/screens/transactions/TransactionPresentation.h"
#include "providers/DataProviders.h"
#include "providers/DraftPosting.h"

#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTableView>
#include <QVBoxLayout>

#include <cmath>

namespace ledrovo
{

namespace
{

// The chip of the entry's status: posted, void, or a draft for anything else.
StatusLook chipLook(const QString& status)
{
    // Any status other than these two is looked up as a draft, so an unknown value still gets a
    // chip with a text and a tone.
    if (status == QLatin1String("posted") || status == QLatin1String("void"))
        return TransactionPresentation::statusLook(status);
    return TransactionPresentation::statusLook(QStringLiteral("draft"));
}

// The id is taken by value so that it is stored with the coroutine and survives its suspensions.
// The container is only referenced and has to outlive the posting.
QCoro::Task<> postDraftEntry(ProviderContainer& container, QString entryId)
{
    const QString id = entryId;
    co_await DraftPosting::post(container, id);
}

QLabel* totalLabel(const QString& objectName)
{
    auto* label = new QLabel;
    label->setObjectName(objectName);
    setTextStyle(label, TextStyle::TitleMedium);
    return label;
}

} // namespace

// _lineRows is built from _lines, which works because the header declares _lines first; members
// are initialised in the order of their declaration, not of this list.
TransactionDetailScreen::TransactionDetailScreen(ProviderContainer& container,
                                                 Router& router,
                                                 QString id,
                                                 QWidget* parent)
    : QWidget(parent)
    , _container(container)
    , _router(router)
    , _entryId(std::move(id))
    , _lines(new RecordTableModel<DetailLine>(detailLineColumns(), this))
    , _lineRows(new RecordFilterProxyModel(_lines, this))
{
    setObjectName(QStringLiteral("transactionDetailScreen"));
    _page = new PageScaffold(tr("تفاصيل القيد"), this);
    _page->appBar()->addBackButton(QStringLiteral("transactionDetailBackButton"));
    connect(_page->appBar(), &AppBar::backRequested, this, [this] { _router.pop(); });

    // The badge starts empty; _showEntry() gives it its text and tone once the entry's status is
    // known.
    _statusLabel = badge(QString());
    _statusLabel->setObjectName(QStringLiteral("statusBadgeLabel"));
    _unbalancedLabel = badge(tr("غير متوازن"), Tone::Danger);
    _unbalancedLabel->setObjectName(QStringLiteral("unbalancedBadgeLabel"));
    auto* chips = new QWidget;
    auto* chipsRow = new QHBoxLayout(chips);
    chipsRow->setContentsMargins(0, 0, 0, 0);
    chipsRow->addWidget(_statusLabel);
    chipsRow->addStretch();
    chipsRow->addWidget(_unbalancedLabel);
    // Drafts only: a saved draft is posted here, after a question.
    _postButton = new QPushButton(Icons::icon(IconName::Check), tr("ترحيل"));
    _postButton->setObjectName(QStringLiteral("postEntryButton"));
    // Hidden until an entry has been loaded and DraftPosting::canPost() accepts it.
    _postButton->setVisible(false);
    connect(_postButton, &QPushButton::clicked, this, [this] {
        startDetached(_postDraft(), QStringLiteral("TransactionDetailScreen::_postDraft"));
    });
    chipsRow->addWidget(_postButton);
    auto* info = new QWidget;
    _infoRows = new QFormLayout(info);
    _infoRows->setContentsMargins(0, 0, 0, 0);
    _infoRows->setVerticalSpacing(ThemeData::Spacing::small * 2);
    auto* headerCard = contentCard({chips, info});

    auto* linesTitle = new QLabel(tr("بنود القيد"));
    setTextStyle(linesTitle, TextStyle::TitleMedium);
    auto* table = new DataTableView;
    table->setObjectName(QStringLiteral("linesTable"));
    // The table shows the proxy, while this class writes its rows to _lines beneath it.
    table->setRecordModel(_lineRows);
    table->setMinimumHeight(200);

    _totalDebitLabel = totalLabel(QStringLiteral("totalDebitLabel"));
    _totalCreditLabel = totalLabel(QStringLiteral("totalCreditLabel"));
    _differenceLabel = totalLabel(QStringLiteral("differenceLabel"));
    _totalsCard = contentCard({_totalDebitLabel, _totalCreditLabel, divider(), _differenceLabel});
    _totalsCard->setObjectName(QStringLiteral("totalsFrame"));

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(
        ThemeData::Spacing::large, ThemeData::Spacing::large, ThemeData::Spacing::large, ThemeData::Spacing::large);
    column->setSpacing(ThemeData::Spacing::large);
    column->addWidget(headerCard);
    column->addWidget(linesTitle);
    column->addWidget(card({table}));
    column->addWidget(_totalsCard);
    column->addStretch();
    _page->setBody(scrollingPage(content));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_page);

    // The loading state is set before listening, so that whatever the listener delivers replaces
    // it and not the other way round.
    _page->showLoading();
    _container.listen(
        transactionProvider(_entryId),
        this,
        [this](const AsyncValue<std::optional<TransactionWithLines>>& entry) { _showEntry(entry); },
        true);
}

// The name only builds the object name of the value label: "date" gives "dateValueLabel". The
// visible text comes from the label and the value.
void TransactionDetailScreen::_addInfoRow(const QString& name, const QString& label, const QString& value)
{
    auto* labelWidget = new QLabel(label);
    labelWidget->setFixedWidth(100);
    setTextStyle(labelWidget, TextStyle::BodySmall);
    auto* valueWidget = new QLabel(value);
    valueWidget->setObjectName(name + QStringLiteral("ValueLabel"));
    valueWidget->setWordWrap(true);
    _infoRows->addRow(labelWidget, valueWidget);
}

void TransactionDetailScreen::_showEntry(const AsyncValue<std::optional<TransactionWithLines>>& entry)
{
    // The order of these checks matters. An error is handled first, then a missing value, and only
    // then is the inner optional tested, where empty means that loading worked but no such entry
    // exists.
    if (entry.hasError()) {
        _page->showError(tr("خطأ: ") + ErrorMessages::forUser(entry.error()));
        return;
    }
    if (!entry.hasData()) {
        _page->showLoading();
        return;
    }
    if (!entry.value()) {
        _page->showEmpty(IconName::ReceiptLong, tr("القيد غير موجود"));
        return;
    }
    const TransactionWithLines& shown = *entry.value();
    const Transaction& header = shown.transaction;

    const StatusLook look = chipLook(header.status);
    _statusLabel->setText(look.text);
    Tones::apply(_statusLabel, look.tone);
    // Evaluated on every delivery, so the button disappears once a refreshed entry can no longer
    // be posted.
    _postButton->setVisible(DraftPosting::canPost(header));

    // The rows of the previous delivery go first, otherwise they would pile up. removeRow() also
    // deletes the row's widgets, and the rest move up, so row 0 is removed until none is left.
    while (_infoRows->rowCount() > 0)
        _infoRows->removeRow(0);
    if (header.transactionNumber)
        _addInfoRow(QStringLiteral("number"), tr("رقم القيد"), *header.transactionNumber);
    if (header.reference)
        _addInfoRow(QStringLiteral("reference"), tr("المرجع"), *header.reference);
    _addInfoRow(QStringLiteral("date"), tr("التاريخ"), Formatters::day(header.transactionDate));
    if (header.description)
        _addInfoRow(QStringLiteral("description"), tr("البيان"), *header.description);
    if (header.postedAt)
        _addInfoRow(QStringLiteral("postedAt"),
                    tr("تاريخ الترحيل"),
                    Formatters::dateTime(*header.postedAt,
                                         QString::fromLatin1(Formatters::dayPattern) + QStringLiteral(" HH:mm")));

    // Every row starts again in the Loading state, even when its account was already known; the
    // loop at the end of this method fills the accounts back in.
    QList<DetailLine> rows;
    double debit = 0.0;
    double credit = 0.0;
    // The sums, the difference and the balance test all use the same number of decimals. Plain
    // addition of doubles drifts, as 0.1 + 0.2 does not equal 0.3 exactly, and could make a
    // balanced entry look unbalanced.
    for (const TransactionLine& line : shown.lines) {
        rows.append(DetailLine {.line = line});
        debit = Money::plus(debit, line.debit, Money::ledgerDecimals);
        credit = Money::plus(credit, line.credit, Money::ledgerDecimals);
    }
    _lines->setRecords(rows);
    const double difference = Money::imbalance(debit, credit, Money::ledgerDecimals);
    const bool isBalanced = Money::isBalanced(debit, credit, Money::ledgerDecimals);
    _unbalancedLabel->setVisible(!isBalanced);
    _totalDebitLabel->setText(tr("إجمالي المدين:") + QStringLiteral(" ") + Formatters::fixed(debit, 2));
    _totalCreditLabel->setText(tr("إجمالي الدائن:") + QStringLiteral(" ") + Formatters::fixed(credit, 2));
    _differenceLabel->setText(tr("الفرق:") + QStringLiteral(" ") + Formatters::fixed(difference, 2));
    Tones::apply(_differenceLabel, isBalanced ? Tone::Success : Tone::Danger);
    // The card takes its tone as a style property, in step with the difference label and the
    // unbalanced badge.
    Tones::setStyleProperty(_totalsCard, "tone", Tones::name(isBalanced ? Tone::Success : Tone::Danger));
    _page->showContent();

    // Runs after setRecords(), because _showAccount() works on the rows in the model. Each account
    // is listened to once: for lines on accounts A, B, A the first two start listening and the
    // third reads A's present state. When the entry is delivered again, all three are read, since
    // their rows were just reset and an unchanged account need not notify.
    for (const TransactionLine& line : shown.lines) {
        if (_watchedAccounts.contains(line.accountId)) {
            _showAccount(line.accountId, _container.read(accountProvider(line.accountId)));
            continue;
        }
        _watchedAccounts.append(line.accountId);
        // The callback outlives this loop, so it needs its own copy of the id and not a reference
        // into the entry's lines.
        const QString accountId = line.accountId;
        _container.listen(
            accountProvider(accountId),
            this,
            [this, accountId](const AsyncValue<std::optional<Account>>& account) { _showAccount(accountId, account); },
            true);
    }
}

QCoro::Task<> TransactionDetailScreen::_postDraft()
{
    // The screen can be closed while the question is open. The guarded pointer turns null then,
    // and it is tested after the wait before any member is used.
    QPointer<TransactionDetailScreen> self(this);
    ConfirmOptions options {QStringLiteral("postEntry"), tr("ترحيل القيد")};
    options.lines = {tr("سيُرحَّل القيد إلى الدفاتر وتتغير أرصدة حساباته. هل تريد المتابعة؟")};
    options.confirmLabel = tr("ترحيل");
    QWidget* parent = this;
    const bool confirmed = co_await ConfirmDialog::ask(parent, options);
    if (!confirmed || !self)
        co_return;
    // The write holds the container and a copy of the id but not the screen, so it can finish
    // after the screen is gone. The lambda only starts postDraftEntry() and hands back its task,
    // which carries its own id.
    std::function<QCoro::Task<>()> write
        = [&container = _container, entryId = _entryId] { return postDraftEntry(container, entryId); };
    QPushButton* button = _postButton;
    WriteMessages messages {tr("تم ترحيل القيد"), tr("خطأ: "), QStringLiteral("Error posting a draft entry")};
    co_await runWrite(button, std::move(write), std::move(messages));
}

// Rebuilds the whole list with the new state in every row of this account, since several lines may
// use the same one. Rows of other accounts are copied unchanged, and an id that no longer occurs
// in the entry changes nothing.
void TransactionDetailScreen::_showAccount(const QString& accountId, const AsyncValue<std::optional<Account>>& account)
{
    QList<DetailLine> rows;
    for (int row = 0; row < _lines->rowCount(); ++row) {
        DetailLine next = _lines->record(row);
        if (next.line.accountId == accountId) {
            if (account.hasError()) {
                next.accountState = DetailLine::AccountState::Failed;
            } else if (account.hasData()) {
                // Data with an empty optional means the account was read but does not exist, which
                // gives Missing and an empty cell, unlike Failed, which shows "--".
                next.account = account.value();
                next.accountState
                    = account.value() ? DetailLine::AccountState::Found : DetailLine::AccountState::Missing;
            } else {
                next.accountState = DetailLine::AccountState::Loading;
            }
        }
        rows.append(next);
    }
    _lines->setRecords(rows);
}

} // namespace ledrovo
