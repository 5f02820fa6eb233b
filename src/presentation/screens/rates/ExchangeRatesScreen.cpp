/*
 * Runs the exchange rates screen: it keeps the chosen pair and brings the provider values to the
 * widgets. A change of pair goes through _setPair to _watchRate, whose listener calls _showRate,
 * which in turn refreshes the converter. The currencies and the book's currency arrive separately,
 * in either order, and both lead to _showQuickRates. Today's list is not listened to but read by
 * _readToday, once at the start and again after a rate is saved.
 */
#include "presentation/screens/rates/ExchangeRatesScreen.h"

#include "data/errors/ErrorMessages.h"
#include "gui/theme/AppTheme.h"
#include "kit/FormField.h"
#include "kit/KitWidgets.h"
#include "kit/MobileListView.h"
#include "kit/PageScaffold.h"
#include "kit/RecordFilterProxyModel.h"
#include "kit/RecordTableModel.h"
#include "platform/services/DetachedTask.h"
#include "platform/state/ProviderContainer.h"
#include "platform/text/Formatters.h"
#include "presentation/screens/rates/RateDialogs.h"
#include "providers/DataProviders.h"
#include "providers/currencies/CurrencyChoices.h"
#include "providers/rates/ExchangeRateActions.h"
#include "providers/rates/RateMath.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace ledrovo
{

ExchangeRatesScreen::ExchangeRatesScreen(ProviderContainer& container, Router& /*router*/, QWidget* parent)
    : QWidget(parent)
    , _container(container)
{
    // The page and all the cards are built before the first listen, because the callbacks write
    // straight to the boxes, labels and stacks.
    _page = new PageScaffold(tr("أسعار الصرف"), this);
    auto* historyButton = new QToolButton;
    historyButton->setObjectName(QStringLiteral("rateHistoryButton"));
    historyButton->setIcon(Icons::icon(IconName::Restore));
    historyButton->setToolTip(tr("سجل الأسعار"));
    _page->addAction(historyButton);
    // The pair is read at the click, so the history is that of the pair chosen then.
    connect(historyButton, &QToolButton::clicked, this, [this] {
        startDetached(RateDialogs::showHistory(_container, this, _from, _to),
                      QStringLiteral("RateDialogs::showHistory"));
    });
    _layOut(_buildCurrentCard(), _buildQuickRates(), _buildToday());

    container.listen(
        currenciesProvider, this, [this](const auto& currencies) { _showCurrencies(currencies); }, true);
    container.listen(
        bookCurrencyProvider,
        this,
        [this](const AsyncValue<QString>& book) {
            // While the book's currency is loading or has failed, the default code in
            // _bookCurrency stays in use.
            if (book.hasData())
                _showBookCurrency(book.value());
        },
        true);
    // Needed even after the listener above: _showBookCurrency starts a watch only when it changes
    // the pair. A second watch does no harm, since _watchRate drops the one before it.
    _watchRate();
    startDetached(_readToday(), QStringLiteral("ExchangeRatesScreen::_readToday"));
}

void ExchangeRatesScreen::_addRateForPair()
{
    startDetached(_addRate(_from, _to), QStringLiteral("ExchangeRatesScreen::_addRate"));
}

// The entry for a user's choice: the selectors, the swap button and the quick cards come here.
// Marking the pair as chosen stops a later book currency from replacing it.
void ExchangeRatesScreen::setPair(QString from, QString to)
{
    _isPairChosen = true;
    _setPair(std::move(from), std::move(to));
}

// Moves the pair without marking it as chosen. A code missing from a box, as before the currencies
// arrive, gives index -1 and no selection, yet the pair still holds and _showCurrencies selects it
// later.
void ExchangeRatesScreen::_setPair(QString from, QString to)
{
    _from = std::move(from);
    _to = std::move(to);
    _fromBox->setCurrentIndex(_fromBox->findData(_from));
    _toBox->setCurrentIndex(_toBox->findData(_to));
    _watchRate();
}

void ExchangeRatesScreen::_showCurrencies(const AsyncValue<QList<Currency>>& currencies)
{
    currencies.when(
        [&](const QList<Currency>& list) {
            if (list.isEmpty()) {
                _page->showEmpty(IconName::Currency, tr("لا توجد عملات مسجلة"));
                return;
            }
            // Each box is refilled around the code it stands for, and keeping() is given that code
            // so the current pair can still be selected after the list changes.
            for (auto [box, code] : {std::pair {_fromBox, _from}, std::pair {_toBox, _to}}) {
                box->clear();
                for (const CurrencyChoice& choice : CurrencyChoices::keeping(CurrencyChoices::of(list), code))
                    box->addItem(choice.label, choice.code);
                box->setCurrentIndex(box->findData(code));
            }
            _page->showContent();
            _showQuickRates();
        },
        [&] { _page->showLoading(); },
        [&](const QString&) { _page->showError(tr("خطأ: ") + ErrorMessages::forUser(currencies.error())); });
}

void ExchangeRatesScreen::_watchRate()
{
    // Without this the listener of the previous pair would stay, and its rate would be shown under
    // the new codes. On the first call the connection is empty and disconnect does nothing.
    disconnect(_rateConnection);
    _rateConnection = _container.listen(
        exchangeRateProvider(CurrencyPair {_from, _to}),
        this,
        [this](const AsyncValue<std::optional<double>>& rate) { _showRate(rate); },
        true);
}

void ExchangeRatesScreen::_showRate(const AsyncValue<std::optional<double>>& rate)
{
    // The old rate is kept for the comparison below, then cleared, so that loading and failure
    // both leave the screen without a rate and hide the converter.
    const std::optional<double> before = _rate;
    _rate.reset();
    rate.when(
        [&](const std::optional<double>& latest) {
            _rate = latest;
            if (latest) {
                _rateLabel->setText(QStringLiteral("1 ") + _from + QStringLiteral(" → ")
                                    + RateMath::rateText(*latest, 2) + QLatin1Char(' ') + _to);
                _rateArea->setCurrentIndex(1);
            } else {
                _rateArea->setCurrentIndex(2);
            }
        },
        [&] { _rateArea->setCurrentIndex(0); },
        [&](const QString&) { _rateArea->setCurrentIndex(3); });
    _converter->setVisible(_rate.has_value());
    // A new rate converts the amount typed so far again.
    if (_rate != before || _resultLabel->text().isEmpty())
        _convert();
}

void ExchangeRatesScreen::_convert()
{
    // Typing can bring us here without a rate to multiply by. The old result then stays in the
    // label, inside the hidden converter.
    if (!_rate)
        return;
    _resultLabel->setText(RateMath::rateText(RateMath::convert(_amountEdit->text(), *_rate), 2) + QLatin1Char(' ')
                          + _to);
}

void ExchangeRatesScreen::_showBookCurrency(const QString& bookCurrency)
{
    _bookCurrency = bookCurrency;
    // The pair the screen opens on is into the book's currency, until the user picks another.
    const auto [from, to] = RateMath::startingPair(_container.read(currencyChoicesProvider), bookCurrency);
    // The private _setPair is used so the pair still counts as not chosen, and another change of
    // the book's currency can move it again. An unchanged pair is skipped to avoid a needless new
    // watch.
    if (!_isPairChosen && (from != _from || to != _to))
        _setPair(from, to);
    _showQuickRates();
}

void ExchangeRatesScreen::_showQuickRates()
{
    const QList<std::pair<QString, QString>> pairs
        = RateMath::quickPairs(_container.read(currencyChoicesProvider), _bookCurrency);
    // Both the currencies and the book's currency lead here, often with the same pairs. Leaving
    // early keeps the cards and their listeners.
    if (pairs == _quickPairs)
        return;
    _quickPairs = pairs;
    // Deleting a card also takes it out of the grid. It happens at once, so this method must not
    // be called from a card's own click.
    qDeleteAll(_quickCards);
    _quickCards.clear();
    for (int index = 0; index < pairs.size(); ++index) {
        QToolButton* cardButton = _quickCard(pairs[index].first, pairs[index].second);
        // Two cards to a row: index 3 goes to row 1, column 1.
        _quickGrid->addWidget(cardButton, index / 2, index % 2);
        const QString title = RateMath::pairTitle(pairs[index].first, pairs[index].second);
        // The callback holds a bare pointer to the card, so the card itself, not the screen, is
        // given as the listener's context.
        _container.listen(
            exchangeRateProvider(CurrencyPair {pairs[index].first, pairs[index].second}),
            cardButton,
            [cardButton, title](const AsyncValue<std::optional<double>>& rate) {
                // Loading, a failed read and a pair without a rate all show as "--".
                const std::optional<double> latest = rate.hasData() ? rate.value() : std::nullopt;
                cardButton->setText(title + QLatin1Char('\n')
                                    + (latest ? RateMath::rateText(*latest, 2) : QStringLiteral("--")));
            },
            true);
    }
}

QCoro::Task<> ExchangeRatesScreen::_readToday()
{
    // The screen can be destroyed while the read is pending, so members are touched only after
    // this pointer is checked.
    QPointer<ExchangeRatesScreen> self(this);
    const ExchangeRateActions rates(_container);
    const QList<ExchangeRate> today = co_await rates.today();
    if (!self)
        co_return;
    _today->setRecords(today);
    _todayArea->setCurrentIndex(today.isEmpty() ? 1 : 0);
}

QCoro::Task<> ExchangeRatesScreen::_addRate(QString from, QString to)
{
    // The dialog stays open across the co_await and the screen may be gone when it ends. A
    // cancelled dialog gives false and nothing is read again.
    QPointer<ExchangeRatesScreen> self(this);
    ProviderContainer& container = _container;
    QWidget* parent = this;
    const bool saved = co_await RateDialogs::addRate(container, parent, from, to);
    if (!saved || !self)
        co_return;
    // The latest rates are read once per pair: read them again, with today's list.
    ExchangeRateActions::readRatesAgain(_container, _quickPairs + QList {std::pair {_from, _to}});
    startDetached(_readToday(), QStringLiteral("ExchangeRatesScreen::_readToday"));
}

} // namespace ledrovo
