#pragma once

// The day's exchange rates: the latest rate of a chosen pair with a converter, every offered currency into the
// book's own at a glance, the rates recorded today, a pair's history, and recording a new rate. The chosen pair and
// the converter's amount live here, so a resize or a new rate keeps them.

#include "data/database/tables/Currencies.h"
#include "data/database/tables/ExchangeRates.h"
#include "platform/money/BookCurrency.h"
#include "platform/state/AsyncValue.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <optional>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QToolButton;

namespace ledrovo
{

class ProviderContainer;
class Router;

class PageScaffold;
template <typename T>
class RecordTableModel;

class ExchangeRatesScreen : public QWidget
{
    Q_OBJECT

public:
    ExchangeRatesScreen(ProviderContainer& container, Router& router, QWidget* parent = nullptr);

    QString fromCurrency() const { return _from; }
    QString toCurrency() const { return _to; }
    void setPair(QString from, QString to);
    // The latest rate of the chosen pair once read; none when the pair has none.
    std::optional<double> shownRate() const { return _rate; }

private:
    // The chosen pair, its latest rate and the converter.
    QWidget* _buildCurrentCard();
    QWidget* _buildPairChoice();
    QWidget* _buildRateArea();
    QWidget* _buildConverter();
    // The place of the quick cards.
    QWidget* _buildQuickRates();
    // Today's rates, or a line saying there are none.
    QWidget* _buildToday();
    void _layOut(QWidget* current, QWidget* quick, QWidget* today);
    void _addRateForPair();
    void _showCurrencies(const AsyncValue<QList<Currency>>& currencies);
    void _watchRate();
    void _showRate(const AsyncValue<std::optional<double>>& rate);
    void _convert();
    void _setPair(QString from, QString to);
    void _showBookCurrency(const QString& bookCurrency);
    // The cards of every offered currency into the book's, built again when either changes.
    void _showQuickRates();
    QToolButton* _quickCard(const QString& from, const QString& to);
    QCoro::Task<> _readToday();
    QCoro::Task<> _addRate(QString from, QString to);

    ProviderContainer& _container;
    QString _from = QStringLiteral("USD");
    QString _to = QString(BookCurrency::defaultCode);
    QString _bookCurrency = QString(BookCurrency::defaultCode);
    // Set once the user picks a pair: the book's currency, read later, then no longer moves it.
    bool _isPairChosen = false;
    QList<std::pair<QString, QString>> _quickPairs;
    std::optional<double> _rate;
    QMetaObject::Connection _rateConnection;

    PageScaffold* _page;
    QComboBox* _fromBox;
    QComboBox* _toBox;
    QStackedWidget* _rateArea;
    QLabel* _rateLabel;
    QWidget* _converter;
    QLineEdit* _amountEdit;
    QLabel* _resultLabel;
    QGridLayout* _quickGrid;
    QList<QToolButton*> _quickCards;
    RecordTableModel<ExchangeRate>* _today;
    QStackedWidget* _todayArea;
};

} // namespace ledrovo
