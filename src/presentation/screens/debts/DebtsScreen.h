#pragma once

// What others owe the business and what it owes them, in two tabs, with a new debt, a contact added on the
// spot and the report of one kind of debt as a PDF.

#include <QCoro/QCoroTask>
#include <QWidget>

class ProviderContainer;
class QTabWidget;
class Router;

namespace ledrovo
{

class DebtListTab;

class DebtsScreen : public QWidget
{
    Q_OBJECT

public:
    DebtsScreen(ProviderContainer& container, Router& router, QWidget* parent = nullptr);

    DebtListTab* tab(int index) const;

private:
    QCoro::Task<> _addDebt();
    QCoro::Task<> _addContact();
    QCoro::Task<> _exportReport();

    ProviderContainer& _container;
    QTabWidget* _tabs;
};

} // namespace ledrovo
