#pragma once

// The form that changes an account's code, names and description; its type is shown but kept. The fields
// are filled once from the stored account, so later reads keep what the user typed.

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

class EditAccountScreen : public QWidget
{
    Q_OBJECT

public:
    EditAccountScreen(ProviderContainer& container, Router& router, QString accountId, QWidget* parent = nullptr);
    ~EditAccountScreen() override;

    AccountForm* form() const { return _form; }
    PageScaffold* page() const { return _page; }

private:
    void _render();
    void _save();

    ProviderContainer& _container;
    Router& _router;
    QString _accountId;
    std::shared_ptr<AccountWriter> _writer;
    PageScaffold* _page;
    AccountForm* _form;
    QPushButton* _saveButton;
    bool _isFilled = false;
};

} // namespace ledrovo
