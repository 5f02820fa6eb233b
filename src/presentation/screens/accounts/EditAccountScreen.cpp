#include "presentation/screens/accounts/EditAccountScreen.h"

#include "data/errors/ErrorMessages.h"
#include "kit/PageScaffold.h"
#include "kit/RecordPageState.h"
#include "platform/state/ProviderContainer.h"
#include "providers/DataProviders.h"
#include "providers/accounts/AccountWriter.h"

namespace ledrovo
{

namespace
{

QCoro::Task<> storeUpdate(std::shared_ptr<AccountWriter> writer, QString accountId, AccountDraft draft)
{
    co_await writer->updateAccount(accountId, draft);
}

} // namespace

EditAccountScreen::EditAccountScreen(ProviderContainer& container, Router& router, QString accountId, QWidget* parent)
    : AccountFormPage(container, router, AccountForm::Kind::Edit, tr("تعديل الحساب"), tr("حفظ التغييرات"), parent)
    , _container(container)
    , _accountId(std::move(accountId))
{
    setObjectName(QStringLiteral("editAccountScreen"));
    container.listen(
        accountProvider(_accountId), this, [this](const auto&) { _render(); }, false);
    container.listen(
        accountTypesProvider, this, [this](const auto&) { _render(); }, false);
    _render();
}

void EditAccountScreen::_render()
{
    const AsyncValue<std::optional<Account>> account = _container.read(accountProvider(_accountId));
    const AsyncValue<QList<AccountType>> types = _container.read(accountTypesProvider);
    const Account* stored = showRecordState(*_page, account, IconName::Info, tr("الحساب غير موجود"));
    if (!stored)
        return;
    if (types.isLoading())
        return _page->showLoading();
    if (types.hasError())
        return _page->showError(tr("خطأ: ") + ErrorMessages::forUser(types.error()));
    _form->setAccountTypes(types.value());
    if (!_isFilled) {
        _form->fill(*stored);
        _isFilled = true;
    }
    _page->showContent();
}

void EditAccountScreen::_saveTyped()
{
    const auto store = [accountId = _accountId](std::shared_ptr<AccountWriter> writer, AccountDraft draft) {
        return storeUpdate(std::move(writer), accountId, std::move(draft));
    };
    _save(store, {tr("تم تحديث الحساب بنجاح"), tr("خطأ: "), QStringLiteral("Error updating account")});
}

} // namespace ledrovo
