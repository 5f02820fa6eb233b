/*
 * Shows an empty account form once the account types have arrived, and creates an account from
 * what is typed. The types' state alone decides which view the page shows. A save passes the
 * form's check first, then runs as a detached coroutine with its own copy of the draft and a share
 * of the writer, so neither depends on the page staying alive.
 */
#include "presentation/screens/accounts/NewAccountScreen.h"

#include "data/errors/ErrorMessages.h"
#include "gui/router/Router.h"
#include "kit/FormGuard.h"
#include "kit/KitWidgets.h"
#include "kit/PageScaffold.h"
#include "kit/WriteAction.h"
#include "platform/services/DetachedTask.h"
#include "platform/state/ProviderContainer.h"
#include "presentation/screens/accounts/AccountForm.h"
#include "providers/DataProviders.h"
#include "providers/accounts/AccountWriter.h"

#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace ledrovo
{

NewAccountScreen::NewAccountScreen(ProviderContainer& container, Router& router, QWidget* parent)
    : QWidget(parent)
    , _router(router)
    , _writer(std::make_shared<AccountWriter>(container))
    , _page(new PageScaffold(tr("حساب جديد")))
    , _form(new AccountForm(AccountForm::Kind::New))
    , _saveButton(new QPushButton(tr("حفظ الحساب")))
{
    setObjectName(QStringLiteral("newAccountScreen"));
    _saveButton->setObjectName(QStringLiteral("saveAccountButton"));
    new FormGuard(this, {_saveButton});
    connect(_saveButton, &QPushButton::clicked, this, &NewAccountScreen::_save);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(
        ThemeData::Spacing::large, ThemeData::Spacing::large, ThemeData::Spacing::large, ThemeData::Spacing::large);
    column->setSpacing(ThemeData::Spacing::extraLarge);
    column->addWidget(_form);
    column->addWidget(_saveButton);
    column->addStretch(1);
    _page->setBody(scrollingPage(content));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_page);

    // The handler draws straight from the value it is given; one source decides the view, so there
    // is no separate render method.
    container.listen(
        accountTypesProvider,
        this,
        [this](const AsyncValue<QList<AccountType>>& types) {
            // One branch per state: data, loading, error. The error branch holds `types` by
            // reference, so it may only run during this call.
            types.when(
                [this](const QList<AccountType>& rows) {
                    // The form gets its types before it is shown. A later change of the types
                    // comes through here again and touches nothing else in the form.
                    _form->setAccountTypes(rows);
                    _page->showContent();
                },
                [this] { _page->showLoading(); },
                [this, &types](const QString&) {
                    _page->showError(tr("خطأ: ") + ErrorMessages::forUser(types.error()));
                });
        },
        true);
}

NewAccountScreen::~NewAccountScreen() = default;

void NewAccountScreen::_save()
{
    if (!_form->check())
        return;
    // Without captures, since the closure ends with _save() while the coroutine may still be
    // waiting; all it needs comes in as parameters.
    const auto run = [](QPointer<NewAccountScreen> self,
                        std::shared_ptr<AccountWriter> writer,
                        AccountDraft draft) -> QCoro::Task<> {
        // Read before the first wait, while the page that started the save is still there.
        QAbstractButton* button = self->_saveButton;
        std::function<QCoro::Task<>()> write = [writer, draft]() -> QCoro::Task<> {
            // A copy in the inner coroutine's own frame, which lasts until createAccount() is
            // done.
            const AccountDraft typed = draft;
            co_await writer->createAccount(typed);
        };
        const WriteMessages messages {
            tr("تم إنشاء الحساب بنجاح"), tr("خطأ: "), QStringLiteral("Error creating account")};
        const bool isSaved = co_await runWrite(button, write, messages);
        // Goes back only if the account was created and the page still exists; otherwise the typed
        // draft stays in the form.
        if (isSaved && self)
            self->_router.pop();
    };
    startDetached(run(this, _writer, _form->draft()), QStringLiteral("NewAccountScreen::_save"));
}

} // namespace ledrovo
