/*
 * Edits a journal entry whose data lives in TransactionFormNotifier, not in the widgets. Edits go
 * from the fields and line cards to the notifier, its stateChanged signal calls _render(), and
 * _render() brings the widgets in line with the new state. Accounts come from their own provider
 * into one picker model that all the line cards share. _save() runs the notifier's save in a
 * detached coroutine and, once an id comes back, opens the saved entry.
 */
#include "presentation/screens/transactions/TransactionFormScreen.h"

#include "data/database/tables/TextLimits.h"
#include "data/database/tables/Transactions.h"
#include "data/errors/ErrorMessages.h"
#include "gui/router/Router.h"
#include "gui/theme/AppTheme.h"
#include "gui/ui/Icons.h"
#include "gui/ui/SnackBarMessenger.h"
#include "gui/ui/Tone.h"
#include "kit/AppBar.h"
#include "kit/ContentCard.h"
#include "kit/DateField.h"
#include "kit/FormField.h"
#include "kit/FormGuard.h"
#include "kit/KitWidgets.h"
#include "kit/PageScaffold.h"
#include "kit/PickerItemModel.h"
#include "kit/TextField.h"
#include "kit/WriteAction.h"
#include "platform/services/DetachedTask.h"
#include "platform/state/ProviderContainer.h"
#include "platform/text/Formatters.h"
#include "presentation/screens/transactions/TransactionLineCard.h"
#include "presentation/screens/transactions/TransactionTotals.h"
#include "providers/DataProviders.h"
#include "providers/transactions/TransactionFormNotifier.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace ledrovo
{

namespace
{

// The widgets get the row as their parent through its layout. With the stretch they keep to the
// start of the row; without it they share the full width.
QWidget* row(const QList<QWidget*>& widgets, bool stretchAtEnd)
{
    auto* host = new QWidget;
    auto* layout = new QHBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(ThemeData::Spacing::small);
    for (QWidget* widget : widgets)
        layout->addWidget(widget);
    if (stretchAtEnd)
        layout->addStretch();
    return host;
}

QPushButton* button(const QString& objectName, IconName icon, const QString& text, const char* variant)
{
    auto* pushButton = new QPushButton(Icons::icon(icon), text);
    pushButton->setObjectName(objectName);
    // A null variant leaves the property unset, so the button keeps the default look, as the
    // posting button does.
    if (variant)
        pushButton->setProperty("variant", QString::fromLatin1(variant));
    return pushButton;
}

} // namespace

TransactionFormScreen::TransactionFormScreen(ProviderContainer& container,
                                             Router& router,
                                             std::optional<QString> id,
                                             QWidget* parent)
    : QWidget(parent)
    , _container(container)
    , _router(router)
    , _notifier(new TransactionFormNotifier(container, id, this))
    , _accounts(new PickerItemModel(this))
{
    setObjectName(QStringLiteral("transactionFormScreen"));
    _page = new PageScaffold(id ? tr("تعديل القيد") : tr("قيد جديد"), this);
    _page->appBar()->addBackButton(QStringLiteral("transactionFormBackButton"));
    connect(_page->appBar(), &AppBar::backRequested, this, [this] { _router.pop(); });
    _appBarSaveButton = button(QStringLiteral("appBarSaveButton"), IconName::Save, tr("حفظ"), "text");
    _page->addAction(_appBarSaveButton);

    auto* linesHost = new QWidget;
    _linesColumn = new QVBoxLayout(linesHost);
    _linesColumn->setContentsMargins(0, 0, 0, 0);
    _linesColumn->setSpacing(ThemeData::Spacing::medium);
    _draftButton = button(QStringLiteral("saveDraftButton"), IconName::Save, tr("حفظ كمسودة"), "outlined");
    _postButton = button(QStringLiteral("savePostButton"), IconName::Check, tr("حفظ وترحيل"), nullptr);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(
        ThemeData::Spacing::large, ThemeData::Spacing::large, ThemeData::Spacing::large, ThemeData::Spacing::large);
    column->setSpacing(ThemeData::Spacing::large);
    // The builders create the labels and fields that _render() writes to, so they have to run
    // before the first render below.
    for (QWidget* part : std::initializer_list<QWidget*> {
             _buildErrorCard(), _buildHeaderCard(), _buildLinesHeading(), linesHost, _totals.card()})
        column->addWidget(part);
    column->addWidget(row({_draftButton, _postButton}, true));
    column->addStretch();
    _page->setBody(scrollingPage(content));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_page);

    new FormGuard(this, {_appBarSaveButton});
    // The app bar's button saves a draft, just like the draft button; only the posting button
    // passes false.
    connect(_appBarSaveButton, &QPushButton::clicked, this, [this] { _save(_appBarSaveButton, true); });
    connect(_draftButton, &QPushButton::clicked, this, [this] { _save(_draftButton, true); });
    connect(_postButton, &QPushButton::clicked, this, [this] { _save(_postButton, false); });
    // Connected once all widgets exist, because _render() touches the error card, the fields, the
    // totals and the buttons without null checks.
    connect(_notifier, &StateNotifierBase::stateChanged, this, &TransactionFormScreen::_render);
    _container.listen(
        accountsProvider, this, [this](const AsyncValue<QList<Account>>& accounts) { _showAccounts(accounts); }, true);
    // A signal reports only later changes, so the starting state has to be drawn by hand.
    _render();
}

QWidget* TransactionFormScreen::_buildErrorCard()
{
    _errorLabel = new QLabel;
    _errorLabel->setObjectName(QStringLiteral("errorMessageLabel"));
    _errorLabel->setWordWrap(true);
    Tones::apply(_errorLabel, Tone::Danger);
    auto* closeErrorButton = new QToolButton;
    closeErrorButton->setObjectName(QStringLiteral("closeErrorButton"));
    closeErrorButton->setIcon(Icons::icon(IconName::Close));
    // The button does not hide the card itself. It clears the message in the notifier, and the
    // next _render() hides the card because no message is left.
    connect(closeErrorButton, &QToolButton::clicked, _notifier, &TransactionFormNotifier::clearError);
    auto* errorIcon = iconLabel(IconName::ErrorOutline, 24, AppTheme::current().tone(Tone::Danger).foreground);
    _errorCard = contentCard({row({errorIcon, _errorLabel, closeErrorButton}, false)}, Tone::Danger);
    _errorCard->setObjectName(QStringLiteral("errorCardFrame"));
    return _errorCard;
}

QWidget* TransactionFormScreen::_buildHeaderCard()
{
    auto* headerTitle = new QLabel(tr("بيانات القيد"));
    setTextStyle(headerTitle, TextStyle::TitleMedium);
    const QDate day = _notifier->state().transactionDate.date();
    _dateField = new DateField(day, QDate(2000, 1, 1), QDate(2100, 1, 1));
    _dateField->setObjectName(QStringLiteral("transactionDateField"));
    _dateField->setDisplayPattern(QString::fromLatin1(Formatters::dayPattern));
    auto* dateField = new FormField(QStringLiteral("transactionDate"), tr("تاريخ القيد"), _dateField);
    _descriptionField
        = new TextField({QStringLiteral("description"), tr("البيان"), tr("وصف القيد المحاسبي"), IconName::MenuBook});
    _referenceField = new TextField(
        {QStringLiteral("reference"), tr("المرجع"), tr("رقم الفاتورة، المستند، إلخ"), IconName::ReceiptLong});
    // The limits come from the table's own definition, so the form cannot accept a text longer
    // than the limit declared there.
    _descriptionField->setMaximumLength(textLimit<Transaction>("description"));
    _referenceField->setMaximumLength(textLimit<Transaction>("reference"));
    connect(_dateField, &DateField::dateChanged, this, [this](QDate date) {
        // The entry carries a day without a time, so midnight is filled in.
        _notifier->setTransactionDate(QDateTime(date, QTime(0, 0)));
    });
    // textEdited fires for the user's typing but not for setText(), so the texts _render() puts in
    // are not sent back to the notifier as edits.
    connect(_descriptionField->lineEdit(), &QLineEdit::textEdited, _notifier, &TransactionFormNotifier::setDescription);
    connect(_referenceField->lineEdit(), &QLineEdit::textEdited, _notifier, &TransactionFormNotifier::setReference);
    return contentCard({headerTitle, dateField, _descriptionField, _referenceField});
}

QWidget* TransactionFormScreen::_buildLinesHeading()
{
    auto* linesTitle = new QLabel(tr("سطور القيد"));
    setTextStyle(linesTitle, TextStyle::TitleMedium);
    auto* addLineButton = button(QStringLiteral("addLineButton"), IconName::Add, tr("إضافة سطر"), "text");
    connect(addLineButton, &QPushButton::clicked, _notifier, &TransactionFormNotifier::addLine);
    QWidget* heading = row({linesTitle}, true);
    // Added after the stretch that row() put in, the button lands at the far end, opposite the
    // title. The cast relies on row() using a QHBoxLayout.
    qobject_cast<QHBoxLayout*>(heading->layout())->addWidget(addLineButton);
    return heading;
}

void TransactionFormScreen::_showAccounts(const AsyncValue<QList<Account>>& accounts)
{
    // Cleared first, so that an earlier failure does not linger on the cards once the accounts
    // load.
    _accountsError.reset();
    if (accounts.hasError()) {
        _accountsError = tr("خطأ: ") + ErrorMessages::forUser(accounts.error());
    } else if (accounts.hasData()) {
        QList<PickerItem> items;
        for (const Account& account : accounts.value())
            items.append(PickerItem {account.id,
                                     account.code + QStringLiteral(" - ") + account.nameAr.value_or(account.nameEn)});
        // A combo box picks its first row when rows arrive; that is no choice of the user's.
        QList<std::shared_ptr<QSignalBlocker>> quiet;
        // The blockers silence the cards, which would otherwise report the automatic pick as
        // accountChosen and overwrite the line's account. They are held by shared pointers because
        // a blocker cannot be copied, and they release the cards at the end of this branch, after
        // setItems().
        for (TransactionLineCard* lineCard : std::as_const(_lineCards))
            quiet.append(std::make_shared<QSignalBlocker>(lineCard));
        _accounts->setItems(std::move(items));
    }
    for (TransactionLineCard* lineCard : std::as_const(_lineCards))
        lineCard->setAccountsError(_accountsError);
    // Replacing the items may have changed what the pickers show, so each card is given its line
    // from the state again.
    _renderLines();
}

void TransactionFormScreen::_renderLines()
{
    const TransactionFormState& form = _notifier->state();
    while (_lineCards.size() > form.lines.size())
        delete _lineCards.takeLast();
    while (_lineCards.size() < form.lines.size()) {
        // The position is captured by the connections below. It stays right for the card's whole
        // life because cards never change places. The card itself shows it counted from 1.
        const int position = static_cast<int>(_lineCards.size());
        auto* lineCard = new TransactionLineCard(position + 1, _accounts, PickerItemModel::IdRole);
        // A card made after the accounts failed to load still has to show that error, as
        // _showAccounts() reached only the cards that existed then.
        lineCard->setAccountsError(_accountsError);
        connect(lineCard, &TransactionLineCard::accountChosen, this, [this, position](const auto& accountId) {
            _notifier->setAccount(position, accountId);
        });
        connect(lineCard, &TransactionLineCard::debitEdited, this, [this, position](const QString& text) {
            _notifier->setDebitText(position, text);
        });
        connect(lineCard, &TransactionLineCard::creditEdited, this, [this, position](const QString& text) {
            _notifier->setCreditText(position, text);
        });
        connect(lineCard, &TransactionLineCard::descriptionEdited, this, [this, position](const QString& text) {
            _notifier->setLineDescription(position, text);
        });
        connect(lineCard, &TransactionLineCard::removeRequested, this, [this, position] {
            _notifier->removeLine(position);
        });
        _linesColumn->addWidget(lineCard);
        _lineCards.append(lineCard);
    }
    // Removal is offered only above the minimum, so with exactly the minimum number of lines no
    // card allows it.
    const bool canRemove = form.lines.size() > TransactionFormNotifier::minimumLines;
    for (qsizetype position = 0; position < form.lines.size(); ++position)
        _lineCards[position]->showLine(form.lines[position], canRemove);
}

void TransactionFormScreen::_render()
{
    const TransactionFormState& form = _notifier->state();
    _errorCard->setVisible(form.errorMessage.has_value());
    _errorLabel->setText(form.errorMessage.value_or(QString()));
    // The text is set only when it differs. While the user types, the state already equals the
    // field, and setting it again would send the cursor to the end after each key.
    if (_descriptionField->text() != form.description)
        _descriptionField->setText(form.description);
    if (_referenceField->text() != form.reference)
        _referenceField->setText(form.reference);
    _renderLines();

    const bool isBalanced = form.isBalanced();
    _totals.show(form.totalDebit(), form.totalCredit(), isBalanced);

    _appBarSaveButton->setEnabled(!form.isSaving);
    _draftButton->setEnabled(!form.isSaving);
    // A draft may be saved unbalanced, but posting needs equal totals as well as no save in
    // progress.
    _postButton->setEnabled(!form.isSaving && isBalanced);
    // Once the state holds a stored entry's id, all three buttons vanish, so the same form cannot
    // be saved a second time.
    for (QPushButton* save : {_appBarSaveButton, _draftButton, _postButton})
        save->setVisible(!form.storedEntryId);
}

void TransactionFormScreen::_save(QPushButton* pressed, bool asDraft)
{
    // The buttons are disabled while saving, but this also stops a call that arrives before they
    // were redrawn.
    if (_notifier->state().isSaving)
        return;
    QPointer<TransactionFormScreen> self(this);
    // The notifier is a child of the screen and goes with it, so the write checks its own guarded
    // pointer before calling save().
    QPointer<TransactionFormNotifier> notifier(_notifier);
    // Shared between the write, which stores the id, and the code after it, which reads it.
    // Neither can keep it as a local of this method, since _save() returns while both are still
    // running.
    auto savedId = std::make_shared<std::optional<QString>>();
    const WriteMessages messages {
        .success = {}, .failurePrefix = tr("خطأ: "), .logContext = QStringLiteral("Error saving a journal entry")};
    auto write = [notifier, asDraft, savedId]() -> QCoro::Task<> {
        if (!notifier)
            co_return;
        *savedId = co_await notifier->save(asDraft);
    };
    // This lambda captures nothing and takes all it needs as parameters. Parameters are copied
    // into the coroutine and live as long as it does, whereas captures stay in the lambda object,
    // which is gone once _save() returns.
    const auto run = [](QPointer<TransactionFormScreen> screen,
                        QPushButton* button,
                        std::function<QCoro::Task<>()> work,
                        WriteMessages said,
                        std::shared_ptr<std::optional<QString>> stored,
                        bool isDraft) -> QCoro::Task<> {
        const bool isWritten = co_await runWrite(button, std::move(work), std::move(said));
        // The screen may have been closed during the write; the entry can then be stored, but
        // there is nothing left to update.
        if (!screen)
            co_return;
        // Sets the buttons from the notifier's state again, now that runWrite() is done with the
        // pressed one.
        screen->_render();
        // Both are tested because the write can end without an error and still leave no id. The
        // form then stays open, and any message in the state is shown by the render above.
        if (!isWritten || !stored->has_value())
            co_return;
        SnackBarMessenger::of(screen)->showMessage(isDraft ? tr("تم حفظ القيد كمسودة") : tr("تم حفظ وترحيل القيد"),
                                                   Tone::Success);
        // Opens the saved entry's page, so an id of "abc" leads to "/transactions/abc".
        screen->_router.go(QStringLiteral("/transactions/") + **stored);
    };
    startDetached(run(self, pressed, std::move(write), messages, savedId, asDraft),
                  QStringLiteral("TransactionFormScreen::_save"));
}

} // namespace ledrovo
