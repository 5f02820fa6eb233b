/*
 * Lays out the form with its save button and carries a save from the click to leaving the page. A
 * click calls the subclass's _saveTyped, from which it can hand _save a store function and
 * messages; _save checks the form, takes a draft and starts the write as a detached task.
 */
#include "presentation/screens/accounts/AccountFormPage.h"

#include "gui/router/Router.h"
#include "gui/theme/AppTheme.h"
#include "kit/FormGuard.h"
#include "kit/KitWidgets.h"
#include "kit/PageScaffold.h"
#include "platform/services/DetachedTask.h"
#include "providers/accounts/AccountWriter.h"

#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace ledrovo
{

AccountFormPage::AccountFormPage(ProviderContainer& container,
                                 Router& router,
                                 AccountForm::Kind kind,
                                 const QString& title,
                                 const QString& saveLabel,
                                 QWidget* parent)
    : QWidget(parent)
    , _page(new PageScaffold(title))
    , _form(new AccountForm(kind))
    , _router(router)
    , _writer(std::make_shared<AccountWriter>(container))
    , _saveButton(new QPushButton(saveLabel))
{
    _saveButton->setObjectName(QStringLiteral("saveAccountButton"));
    new FormGuard(this, {_saveButton});
    connect(_saveButton, &QPushButton::clicked, this, [this] { _saveTyped(); });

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
}

AccountFormPage::~AccountFormPage() = default;

void AccountFormPage::_save(Store store, WriteMessages messages)
{
    if (!_form->check())
        return;
    // The lambda captures nothing because its coroutine can outlive this call: parameters are kept
    // in the coroutine's frame, while captures would go with the lambda. The page may be gone when
    // the write ends, so a QPointer holds it and is checked before going back.
    const auto run = [](QPointer<AccountFormPage> self,
                        QAbstractButton* button,
                        std::function<QCoro::Task<>()> write,
                        WriteMessages said) -> QCoro::Task<> {
        const bool isSaved = co_await runWrite(button, std::move(write), std::move(said));
        if (isSaved && self)
            self->_router.pop();
    };
    // The draft is copied now, so typing during the write does not change what is stored, and the
    // shared pointer keeps the writer alive even if the page goes.
    std::function<QCoro::Task<>()> write
        = [store = std::move(store), writer = _writer, draft = _form->draft()] { return store(writer, draft); };
    // metaObject() is virtual, so the context names the actual subclass.
    const QString context = QString::fromLatin1(metaObject()->className()) + QStringLiteral("::_save");
    startDetached(run(this, _saveButton, std::move(write), std::move(messages)), context);
}

} // namespace ledrovo
