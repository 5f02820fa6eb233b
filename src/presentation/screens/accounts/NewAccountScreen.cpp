#include "presentation/screens/accounts/NewAccountScreen.h"

#include "data/errors/ErrorMessages.h"
#include "kit/PageScaffold.h"
#include "platform/state/ProviderContainer.h"
#include "providers/DataProviders.h"
#include "providers/accounts/AccountWriter.h"

namespace ledrovo
{

namespace
{

QCoro::Task<> storeNew(std::shared_ptr<AccountWriter> writer, AccountDraft draft)
{
    co_await writer->createAccount(draft);
}

} // namespace

NewAccountScreen::NewAccountScreen(ProviderContainer& container, Router& router, QWidget* parent)
    : AccountFormPage(container, router, AccountForm::Kind::New, tr("حساب جديد"), tr("حفظ الحساب"), parent)
{
    setObjectName(QStringLiteral("newAccountScreen"));
    container.listen(
        accountTypesProvider,
        this,
        [this](const AsyncValue<QList<AccountType>>& types) {
            types.when(
                [this](const QList<AccountType>& rows) {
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

void NewAccountScreen::_saveTyped()
{
    _save(storeNew, {tr("تم إنشاء الحساب بنجاح"), tr("خطأ: "), QStringLiteral("Error creating account")});
}

} // namespace ledrovo
