/*
 * Loads one account and the account types, shows them in a form and writes the changed draft back.
 * Both sources are listened to, and a change of either runs the same _render(), which picks the
 * loading, error, empty or form view from what the container holds at that moment. Saving goes the
 * other way: _save() checks the form, takes a draft and hands it to the writer in a detached
 * coroutine that can outlive the page.
 */
#include "presentation/screens/accounts/EditAccountScreen.h"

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

EditAccountScreen::EditAccountScreen(ProviderContainer& container, Router& router, QString accountId, QWidget* parent)
    : QWidget(parent)
    , _container(container)
    , _router(router)
    , _accountId(std::move(accountId))
    , _writer(std::make_shared<AccountWriter>(container))
    , _page(new PageScaffold(tr("تعديل الحساب")))
    , _form(new AccountForm(AccountForm::Kind::Edit))
    , _saveButton(new QPushButton(tr("حفظ التغييرات")))
{
    setObjectName(QStringLiteral("editAccountScreen"));
    _saveButton->setObjectName(QStringLiteral("saveAccountButton"));
    new FormGuard(this, {_saveButton});
    connect(_saveButton, &QPushButton::clicked, this, &EditAccountScreen::_save);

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

    // Reads the member, since the parameter was moved from in the initialiser list. The listeners
    // ignore the value they receive, because a draw needs both sources.
    container.listen(
        accountProvider(_accountId), this, [this](const auto&) { _render(); }, false);
    container.listen(
        accountTypesProvider, this, [this](const auto&) { _render(); }, false);
    _render();
}

EditAccountScreen::~EditAccountScreen() = default;

void EditAccountScreen::_render()
{
    const AsyncValue<std::optional<Account>> account = _container.read(accountProvider(_accountId));
    const AsyncValue<QList<AccountType>> types = _container.read(accountTypesProvider);
    // The state is settled before value() is read, the account first: with the account loaded and
    // the types still loading, the page stays on loading and the form is not filled yet.
    if (account.isLoading())
        return _page->showLoading();
    if (account.hasError())
        return _page->showError(tr("خطأ: ") + ErrorMessages::forUser(account.error()));
    // The read succeeded but the optional is empty: there is no such account.
    if (!account.value())
        return _page->showEmpty(IconName::Info, tr("الحساب غير موجود"));
    if (types.isLoading())
        return _page->showLoading();
    if (types.hasError())
        return _page->showError(tr("خطأ: ") + ErrorMessages::forUser(types.error()));
    _form->setAccountTypes(types.value());
    // Filled on the first draw that has both sources; the flag stays set through a later loading
    // or error view.
    if (!_isFilled) {
        _form->fill(*account.value());
        _isFilled = true;
    }
    _page->showContent();
}

void EditAccountScreen::_save()
{
    if (!_form->check())
        return;
    // Captures nothing: a coroutine lambda reads captures from its closure, and this one is gone
    // when _save() returns. Parameters are kept in the coroutine's frame instead.
    const auto run = [](QPointer<EditAccountScreen> self,
                        std::shared_ptr<AccountWriter> writer,
                        QString accountId,
                        AccountDraft draft) -> QCoro::Task<> {
        QAbstractButton* button = self->_saveButton;
        std::function<QCoro::Task<>()> write = [writer, accountId, draft]() -> QCoro::Task<> {
            // Copied into this coroutine's frame, so the arguments of the update do not hang on
            // the closure.
            const QString id = accountId;
            const AccountDraft typed = draft;
            co_await writer->updateAccount(id, typed);
        };
        const WriteMessages messages {
            tr("تم تحديث الحساب بنجاح"), tr("خطأ: "), QStringLiteral("Error updating account")};
        const bool isSaved = co_await runWrite(button, write, messages);
        // The page may have been destroyed during the wait, which leaves the QPointer null. After
        // a failed write the page stays open.
        if (isSaved && self)
            self->_router.pop();
    };
    startDetached(run(this, _writer, _accountId, _form->draft()), QStringLiteral("EditAccountScreen::_save"));
}

} // namespace ledrovo
