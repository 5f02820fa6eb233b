#pragma once

// The page the new and edit account forms share: the form over its save button in a scrolling page. A save that
// passes the form's checks writes through the account writer, with the button off while it runs, and goes back
// once the write went through.

#include "kit/WriteAction.h"
#include "presentation/screens/accounts/AccountForm.h"
#include "providers/accounts/AccountScreenState.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <functional>
#include <memory>

class QPushButton;

namespace ledrovo
{

class ProviderContainer;
class Router;

class AccountWriter;
class PageScaffold;

class AccountFormPage : public QWidget
{
    Q_OBJECT

public:
    ~AccountFormPage() override;

    AccountForm* form() const { return _form; }
    PageScaffold* page() const { return _page; }

protected:
    // The save button is named saveAccountButton.
    AccountFormPage(ProviderContainer& container,
                    Router& router,
                    AccountForm::Kind kind,
                    const QString& title,
                    const QString& saveLabel,
                    QWidget* parent);

    // The save button was pressed.
    virtual void _saveTyped() = 0;
    // Writes the checked draft through `store`, which is given the writer and the draft.
    using Store = std::function<QCoro::Task<>(std::shared_ptr<AccountWriter>, AccountDraft)>;
    void _save(Store store, WriteMessages messages);

    PageScaffold* _page;
    AccountForm* _form;

private:
    Router& _router;
    std::shared_ptr<AccountWriter> _writer;
    QPushButton* _saveButton;
};

} // namespace ledrovo
