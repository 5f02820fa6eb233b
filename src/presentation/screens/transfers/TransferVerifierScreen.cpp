/*
 * Takes a bank transfer typed in by hand, has it verified and shows what came of it, with a bar
 * counting the transfers still pending. The constructor builds the tabs and pages first and then
 * subscribes to the pending transfers and the currencies, since both callbacks write into those
 * widgets. Amounts are formatted with _decimals, which starts at a default; _showDecimals replaces
 * it once the currency rows arrive and redraws what was formatted earlier. The verification is a
 * detached coroutine, so the screen may be gone by the time its outcome is known.
 */
#include "presentation/screens/transfers/TransferVerifierScreen.h"

#include "data/database/tables/BankTransactions.h"
#include "data/database/tables/TextLimits.h"
#include "gui/router/Router.h"
#include "gui/ui/SnackBarMessenger.h"
#include "kit/AmountInput.h"
#include "kit/AppBar.h"
#include "kit/FormField.h"
#include "kit/KitWidgets.h"
#include "kit/TextArea.h"
#include "kit/TextField.h"
#include "platform/money/BookCurrency.h"
#include "platform/money/KnownCurrencies.h"
#include "platform/money/Money.h"
#include "platform/services/DetachedTask.h"
#include "platform/state/ProviderContainer.h"
#include "platform/text/Formatters.h"
#include "providers/DataProviders.h"
#include "providers/transfers/TransferVerification.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace ledrovo
{

// Formats with the _decimals of the moment, so a text made here goes stale when they change and
// has to be made again, as _showDecimals does for the expected amount. Nothing is converted: the
// amount must already be in pounds.
QString TransferVerifierScreen::_inPounds(double amount) const
{
    return Formatters::fixed(amount, _decimals) + QStringLiteral(" ج.س");
}

// Looks for the book currency's row, takes the decimals from it and brings the amount field and
// the expected amount into line. With no value yet, or no such row, the decimals in use stay as
// they are.
void TransferVerifierScreen::_showDecimals(const AsyncValue<QList<Currency>>& currencies)
{
    const QList<Currency>* list = currencies.valueOrNull();
    if (!list)
        return;
    for (const Currency& currency : *list) {
        if (currency.code != BookCurrency::defaultCode)
            continue;
        _decimals = Money::decimalsOf(currency.code.toStdString(), currency.decimals);
        _amountEdit->setDecimals(_decimals);
        // The label is created just when an expected amount was passed in, so this condition also
        // guards the _expectedLabel pointer.
        if (_arguments.expectedAmount) {
            _expectedLabel->setText(tr("المبلغ المتوقع: ") + _inPounds(*_arguments.expectedAmount));
            // The modified flag tells typing from text set by code. If the decimals go from 2 to
            // 3, an untouched prefill of 12.5 is formatted again with three, while an amount the
            // user has edited is left alone.
            if (!_amountEdit->isModified())
                _amountEdit->setText(Formatters::fixed(*_arguments.expectedAmount, _decimals));
        }
        return;
    }
}

// _arguments and _decimals are set in the initialiser list because _inPounds and _buildManualTab
// read them while the body runs.
TransferVerifierScreen::TransferVerifierScreen(ProviderContainer& container,
                                               Router& router,
                                               Arguments arguments,
                                               QWidget* parent)
    : QWidget(parent)
    , _container(container)
    , _router(router)
    , _arguments(std::move(arguments))
    , _decimals(Money::defaultDecimals)
{
    setObjectName(QStringLiteral("transferVerifierScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* appBar = new AppBar(tr("التحقق من التحويل"));
    appBar->setObjectName(QStringLiteral("appBar"));
    layout->addWidget(appBar);
    _tabBar = new QTabBar;
    _tabBar->setObjectName(QStringLiteral("verifierTabBar"));
    _tabBar->addTab(Icons::icon(IconName::Camera), tr("مسح الصورة"));
    _tabBar->addTab(Icons::icon(IconName::Edit), tr("إدخال يدوي"));
    _tabBar->setExpanding(true);
    layout->addWidget(_tabBar);

    if (_arguments.expectedAmount) {
        auto* banner = new QWidget;
        auto* bannerLayout = new QHBoxLayout(banner);
        bannerLayout->addWidget(iconLabel(IconName::Info, 20));
        _expectedLabel = new QLabel(tr("المبلغ المتوقع: ") + _inPounds(*_arguments.expectedAmount));
        _expectedLabel->setObjectName(QStringLiteral("expectedAmountLabel"));
        setTextStyle(_expectedLabel, TextStyle::TitleMedium);
        bannerLayout->addWidget(_expectedLabel, 1);
        QFrame* framed = card({banner});
        framed->setObjectName(QStringLiteral("expectedAmountBanner"));
        Tones::setStyleProperty(framed, "badge", true);
        layout->addWidget(framed);
    }

    _pages = new QStackedWidget;
    // The pages must be added in the order of the tabs, because a tab's index is used directly as
    // the page's index: 0 is the scan page, 1 the manual one. Both widgets start at 0, so the
    // screen opens on the scan page.
    _pages->addWidget(_buildScanTab());
    _pages->addWidget(_buildManualTab());
    connect(_tabBar, &QTabBar::currentChanged, _pages, &QStackedWidget::setCurrentIndex);
    layout->addWidget(_pages, 1);

    _pendingBar = new QWidget;
    _pendingBar->setObjectName(QStringLiteral("pendingTransfersBar"));
    auto* barLayout = new QHBoxLayout(_pendingBar);
    setUniformMargins(barLayout, ThemeData::Spacing::medium);
    barLayout->addWidget(iconLabel(IconName::Sync, 20));
    _pendingCountLabel = badge(QStringLiteral("0"), Tone::Warning);
    _pendingCountLabel->setObjectName(QStringLiteral("pendingCountLabel"));
    barLayout->addWidget(_pendingCountLabel);
    barLayout->addWidget(new QLabel(tr("تحويلات معلقة")), 1);
    auto* showAll = new QPushButton(tr("عرض الكل"));
    showAll->setObjectName(QStringLiteral("showPendingButton"));
    showAll->setFlat(true);
    // A click handler cannot await, so the dialog's coroutine is started detached.
    connect(showAll, &QPushButton::clicked, this, [this] {
        startDetached(_showPendingDialog(), QStringLiteral("TransferVerifierScreen::_showPendingDialog"));
    });
    barLayout->addWidget(showAll);
    // From here on _pendingBar means the card around the row, so that hiding it takes the frame
    // away too. The object name stays on the inner row.
    _pendingBar = card({_pendingBar});
    layout->addWidget(_pendingBar);
    // Hidden before the listener is attached, so that no count of 0 is shown; _renderPending
    // reveals the bar once there is a transfer to count.
    _pendingBar->setVisible(false);

    // The pending list is read afresh each time the screen opens.
    _container.invalidate(pendingBankTransactionsProvider);
    _container.listen(
        pendingBankTransactionsProvider,
        this,
        [this](const AsyncValue<QList<BankTransaction>>& pending) { _renderPending(pending); },
        true);
    _container.listen(
        currenciesProvider,
        this,
        [this](const AsyncValue<QList<Currency>>& currencies) { _showDecimals(currencies); },
        true);
}

// Reads no image: the page explains that scanning is done on the phone and leads to the manual
// tab.
QWidget* TransferVerifierScreen::_buildScanTab()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addStretch();
    layout->addWidget(iconLabel(IconName::Storage, 64, AppTheme::current().onSurfaceVariant), 0, Qt::AlignCenter);
    auto* heading = new QLabel(tr("مسح الصور غير متاح على سطح المكتب"));
    setTextStyle(heading, TextStyle::TitleMedium);
    heading->setAlignment(Qt::AlignCenter);
    layout->addWidget(heading);
    auto* text = new QLabel(tr("استخدم تطبيق الهاتف لمسح صور التحويلات، أو قم بإدخال البيانات يدوياً."));
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    layout->addWidget(text);
    auto* manual = new QPushButton(Icons::icon(IconName::Edit), tr("الإدخال اليدوي"));
    manual->setObjectName(QStringLiteral("manualEntryButton"));
    // Switches the tab bar rather than the page stack; currentChanged then moves the stack, which
    // keeps the two in step.
    connect(manual, &QPushButton::clicked, this, [this] { _tabBar->setCurrentIndex(1); });
    layout->addWidget(manual, 0, Qt::AlignCenter);
    layout->addStretch();
    return page;
}

// Creates the three inputs that verifyManualTransfer reads later, so it has to run before that can
// be called. The amount field is also what _showDecimals adjusts.
QWidget* TransferVerifierScreen::_buildManualTab()
{
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    setUniformMargins(layout, ThemeData::Spacing::large);
    layout->setSpacing(ThemeData::Spacing::medium);

    auto* infoTitle = new QLabel(tr("إدخال يدوي"));
    setTextStyle(infoTitle, TextStyle::TitleMedium);
    auto* infoRow = new QWidget;
    auto* infoLayout = new QHBoxLayout(infoRow);
    infoLayout->addWidget(iconLabel(IconName::Info, 20, AppTheme::current().primary));
    infoLayout->addWidget(infoTitle, 1);
    auto* infoText = new QLabel(tr("أدخل رقم العملية من إيصال التحويل في تطبيق بنكك"));
    infoText->setWordWrap(true);
    layout->addWidget(card({infoRow, infoText}));

    auto* reference = new TextField({QStringLiteral("reference"),
                                     tr("رقم العملية *"),
                                     tr("أدخل رقم العملية (9-15 رقم)"),
                                     IconName::ReceiptLong,
                                     TextField::Script::Latin});
    _referenceEdit = reference->lineEdit();
    // An input method hint guides on-screen keyboards but does not reject other characters; a bad
    // number comes back from the verification as InvalidReference.
    _referenceEdit->setInputMethodHints(Qt::ImhDigitsOnly);
    reference->setMaximumLength(textLimit<BankTransaction>("referenceNumber"));
    layout->addWidget(reference);

    _amountEdit = new AmountInput(_decimals);
    _amountEdit->setObjectName(QStringLiteral("amountLineEdit"));
    _amountEdit->setPlaceholderText(tr("المبلغ المحول"));
    _amountEdit->addAction(Icons::icon(IconName::Wallet), QLineEdit::LeadingPosition);
    // The expected amount is just a starting text. What counts is the field's text when the button
    // is pressed.
    if (_arguments.expectedAmount)
        _amountEdit->setText(Formatters::fixed(*_arguments.expectedAmount, _decimals));
    auto* amountHolder = new QWidget;
    auto* amountLayout = new QHBoxLayout(amountHolder);
    amountLayout->setContentsMargins(0, 0, 0, 0);
    amountLayout->addWidget(_amountEdit, 1);
    amountLayout->addWidget(new QLabel(tr("ج.س")));
    layout->addWidget(new FormField(QStringLiteral("amount"), tr("المبلغ *"), amountHolder));

    _notesEdit = new TextArea;
    _notesEdit->setObjectName(QStringLiteral("notesPlainTextEdit"));
    _notesEdit->setPlaceholderText(tr("اسم المرسل أو أي ملاحظات"));
    // Room for two lines of text plus the padding above and below: with a line spacing of 18 that
    // is 36 plus twice the medium spacing.
    _notesEdit->setFixedHeight(_notesEdit->fontMetrics().lineSpacing() * 2 + 2 * ThemeData::Spacing::medium);
    auto* notes = new FormField(QStringLiteral("notes"), tr("ملاحظات (اختياري)"), _notesEdit);
    notes->setMaximumLength(textLimit<BankTransaction>("notes"));
    layout->addWidget(notes);

    auto* verify = new QPushButton(Icons::icon(IconName::Check), tr("التحقق من التحويل"));
    verify->setObjectName(QStringLiteral("verifyButton"));
    verify->setMinimumHeight(48);
    connect(verify, &QPushButton::clicked, this, [this] {
        startDetached(verifyManualTransfer(), QStringLiteral("TransferVerifierScreen::verifyManualTransfer"));
    });
    layout->addWidget(verify);
    layout->addStretch();
    return scrollingPage(content);
}

// No value is treated as an empty list, which hides the bar instead of showing an error. The list
// is copied into _pending because the pointer belongs to the AsyncValue passed in.
void TransferVerifierScreen::_renderPending(const AsyncValue<QList<BankTransaction>>& pending)
{
    const QList<BankTransaction>* transfers = pending.valueOrNull();
    _pending = transfers ? *transfers : QList<BankTransaction>();
    _pendingCountLabel->setText(QString::number(_pending.size()));
    _pendingBar->setVisible(!_pending.isEmpty());
}

// Emits verificationFinished once for each run, provided the screen still exists when the
// verification returns.
QCoro::Task<> TransferVerifierScreen::verifyManualTransfer()
{
    // The fields are read before the first wait, so typing during the verification does not change
    // what is being verified.
    const TransferVerification::TypedTransfer typed {
        .referenceText = _referenceEdit->text(),
        .amountText = _amountEdit->text(),
        .notesText = _notesEdit->toPlainText(),
        .invoiceId = _arguments.invoiceId,
        .debtId = _arguments.debtId,
    };
    // The user may close the screen while the verification runs. The guard is checked before any
    // member is used again; without it the messages and the signal would go through a dangling
    // pointer.
    const QPointer<TransferVerifierScreen> self(this);
    const TransferVerification::Outcome outcome = co_await TransferVerification::verify(_container, typed);
    if (!self)
        co_return;
    switch (outcome.kind) {
    case TransferVerification::Kind::InvalidReference:
        SnackBarMessenger::of(this)->showMessage(tr("الرجاء إدخال رقم عملية صحيح (9 أرقام على الأقل)"), Tone::Danger);
        break;
    case TransferVerification::Kind::InvalidAmount:
        SnackBarMessenger::of(this)->showMessage(tr("الرجاء إدخال مبلغ صحيح"), Tone::Danger);
        break;
    // Shows no message, yet still reaches the signal at the end.
    case TransferVerification::Kind::NothingDone:
        break;
    case TransferVerification::Kind::Duplicate:
        // Emitted before the dialog opens, so listeners need not wait for the user to close it.
        // Returning afterwards avoids a second signal and leaves the screen untouched once the
        // dialog is over.
        emit verificationFinished();
        co_await _showDuplicateWarning();
        co_return;
    case TransferVerification::Kind::Stored:
        emit verificationFinished();
        // The transfer is dereferenced in this case alone, as the other outcomes are not relied on
        // to carry one.
        co_await _showSuccess(*outcome.transfer);
        co_return;
    case TransferVerification::Kind::Failed:
        SnackBarMessenger::of(this)->showMessage(tr("خطأ: ") + outcome.errorText, Tone::Danger);
        break;
    }
    emit verificationFinished();
}

} // namespace ledrovo
