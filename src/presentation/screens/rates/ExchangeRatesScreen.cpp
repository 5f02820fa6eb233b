#include "presentation/screens/rates/ExchangeRatesScreen.h"

#include "data/errors/ErrorMessages.h"
#include "gui/theme/AppTheme.h"
#include "kit/FormField.h"
#include "kit/KitWidgets.h"
#include "kit/MobileListView.h"
#include "kit/PageScaffold.h"
#include "kit/RecordFilterProxyModel.h"
#include "kit/RecordTableModel.h"
#include "platform/services/Clock.h"
#include "platform/services/DetachedTask.h"
#include "platform/state/ProviderContainer.h"
#include "platform/text/Formatters.h"
#include "presentation/screens/rates/RateDialogs.h"
#include "presentation/screens/rates/RateMath.h"
#include "providers/DataProviders.h"
#include "providers/DatabaseProviders.h"
#include "providers/RepositoryProviders.h"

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
    _page = new PageScaffold(tr("أسعار الصرف"), this);
    auto* historyButton = new QToolButton;
    historyButton->setObjectName(QStringLiteral("rateHistoryButton"));
    historyButton->setIcon(Icons::icon(IconName::Restore));
    historyButton->setToolTip(tr("سجل الأسعار"));
    _page->addAction(historyButton);
    connect(historyButton, &QToolButton::clicked, this, [this] {
        startDetached(RateDialogs::showHistory(_container, this, _from, _to),
                      QStringLiteral("RateDialogs::showHistory"));
    });
    _layOut(_buildCurrentCard(), _buildQuickRates(), _buildToday());

    container.listen(
        currenciesProvider, this, [this](const auto& currencies) { _showCurrencies(currencies); }, true);
    _watchRate();
    _readQuickRates();
    startDetached(_readToday(), QStringLiteral("ExchangeRatesScreen::_readToday"));
}

void ExchangeRatesScreen::_addRateForPair()
{
    startDetached(_addRate(_from, _to), QStringLiteral("ExchangeRatesScreen::_addRate"));
}

void ExchangeRatesScreen::setPair(QString from, QString to)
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
            for (QComboBox* box : {_fromBox, _toBox}) {
                box->clear();
                for (const auto& [code, text] : RateMath::currencyChoices(list))
                    box->addItem(text, code);
            }
            _fromBox->setCurrentIndex(_fromBox->findData(_from));
            _toBox->setCurrentIndex(_toBox->findData(_to));
            _page->showContent();
        },
        [&] { _page->showLoading(); },
        [&](const QString&) { _page->showError(tr("خطأ: ") + ErrorMessages::forUser(currencies.error())); });
}

void ExchangeRatesScreen::_watchRate()
{
    disconnect(_rateConnection);
    _rateConnection = _container.listen(
        exchangeRateProvider(CurrencyPair {_from, _to}),
        this,
        [this](const AsyncValue<std::optional<double>>& rate) { _showRate(rate); },
        true);
}

void ExchangeRatesScreen::_showRate(const AsyncValue<std::optional<double>>& rate)
{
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
    if (!_rate)
        return;
    _resultLabel->setText(RateMath::rateText(RateMath::convert(_amountEdit->text(), *_rate), 2) + QLatin1Char(' ')
                          + _to);
}

void ExchangeRatesScreen::_readQuickRates()
{
    const QList<std::pair<QString, QString>> pairs = RateMath::quickPairs();
    for (int index = 0; index < pairs.size(); ++index) {
        QToolButton* cardButton = _quickCards[index];
        const QString title = RateMath::pairTitle(pairs[index].first, pairs[index].second);
        _container.listen(
            exchangeRateProvider(CurrencyPair {pairs[index].first, pairs[index].second}),
            cardButton,
            [cardButton, title](const AsyncValue<std::optional<double>>& rate) {
                const std::optional<double> latest = rate.hasData() ? rate.value() : std::nullopt;
                cardButton->setText(title + QLatin1Char('\n')
                                    + (latest ? RateMath::rateText(*latest, 2) : QStringLiteral("--")));
            },
            true);
    }
}

QCoro::Task<> ExchangeRatesScreen::_readToday()
{
    QPointer<ExchangeRatesScreen> self(this);
    const std::optional<QString> tenantId = _container.read(currentTenantIdProvider);
    QList<ExchangeRate> rates;
    if (tenantId) {
        std::shared_ptr<CurrencyRepository> currencies = _container.read(currencyRepositoryProvider);
        const QString tenant = *tenantId;
        const QDateTime now = Clock::now();
        try {
            rates = co_await currencies->getRatesForDate(tenant, now);
        } catch (const std::exception&) {
            // A failed read shows as a day without rates.
        }
    }
    if (!self)
        co_return;
    _today->setRecords(rates);
    _todayArea->setCurrentIndex(rates.isEmpty() ? 1 : 0);
}

QCoro::Task<> ExchangeRatesScreen::_addRate(QString from, QString to)
{
    QPointer<ExchangeRatesScreen> self(this);
    ProviderContainer& container = _container;
    QWidget* parent = this;
    const bool saved = co_await RateDialogs::addRate(container, parent, from, to);
    if (!saved || !self)
        co_return;
    // The latest rates are read once per pair: read them again, with today's list.
    for (const auto& [quickFrom, quickTo] : RateMath::quickPairs())
        _container.invalidate(exchangeRateProvider(CurrencyPair {quickFrom, quickTo}));
    _container.invalidate(exchangeRateProvider(CurrencyPair {_from, _to}));
    startDetached(_readToday(), QStringLiteral("ExchangeRatesScreen::_readToday"));
}

} // namespace ledrovo
