#pragma once

// The form that adds an account to the current tenant's chart; returns to the previous page once it is saved.

#include <QWidget>

#include <memory>

class QPushButton;

namespace ledrovo
{

class ProviderContainer;
class Router;

class AccountForm;
class AccountWriter;
class PageScaffold;

class NewAccountScreen : public QWidget
{
    Q_OBJECT

public:
    NewAccountScreen(ProviderContainer& container, Router& router, QWidget* parent = nullptr);
    ~NewAccountScreen() override;

    AccountForm* form() const { return _form; }

private:
    void _save();

    Router& _router;
    std::shared_ptr<AccountWriter> _writer;
    PageScaffold* _page;
    AccountForm* _form;
    QPushButton* _saveButton;
};

} // namespace ledrovo
