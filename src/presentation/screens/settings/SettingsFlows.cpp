/*
 * Runs the settings actions as coroutines that ask first and act afterwards. start() picks the
 * flow; the log-out and the two deletions wait for _confirm(), do their work through the auth
 * notifier or the database, and then emit finished(), while the support contacts are only shown.
 * The flows share _openDialog, which points to the question, progress or support dialog put up
 * last. The page can go away during a wait and take this object with it, so a QPointer to this is
 * tested after the wait before members are used.
 */
#include "presentation/screens/settings/SettingsFlows.h"

#include "data/errors/ErrorMessages.h"
#include "gui/router/Router.h"
#include "gui/theme/AppTheme.h"
#include "gui/ui/SnackBarMessenger.h"
#include "kit/KitDialog.h"
#include "kit/KitWidgets.h"
#include "kit/ProgressDialog.h"
#include "platform/services/DetachedTask.h"
#include "platform/state/ProviderContainer.h"
#include "presentation/screens/settings/SettingsScreen.h"
#include "providers/DatabaseProviders.h"
#include "providers/auth/AuthProvider.h"

#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <tuple>

namespace ledrovo
{

namespace
{

using Spacing = ThemeData::Spacing;

// The support contacts shown in the support dialog.
const QString supportEmail = QStringLiteral("support@ledrovee.com");
const QString supportPhone = QStringLiteral("+249 912 345 678");

// A deletion that cannot be undone: the red warning line over what goes, and a red button named as the title.
ConfirmOptions irreversibleDeletion(const QString& name, const QString& title, IconName icon, const QString& whatGoes)
{
    // This is a free function, so its warning is looked up in the SettingsScreen context, while
    // tr() in the methods below uses the context of SettingsFlows. Moving a text from one to the
    // other changes where its translation is searched.
    ConfirmOptions options {name, title};
    options.warning = QCoreApplication::translate("ledrovo::SettingsScreen", "تحذير: هذا الإجراء لا يمكن التراجع عنه!");
    options.lines = {whatGoes};
    options.confirmLabel = title;
    options.tone = Tone::Danger;
    options.icon = icon;
    return options;
}

QLabel* wrappedLabel(const QString& text, TextStyle style)
{
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    setTextStyle(label, style);
    return label;
}

} // namespace

// The host is also the QObject parent, so it deletes this object and the plain _host pointer stays
// valid for as long as the object remains its child. The container is held by reference and has to
// outlive the flows; the router may go earlier, which its QPointer shows as null.
SettingsFlows::SettingsFlows(ProviderContainer& container, Router& router, QWidget* host)
    : QObject(host)
    , _container(container)
    , _router(&router)
    , _host(host)
{
}

QDialog* SettingsFlows::openDialog() const
{
    return _openDialog;
}

// _openDialog is a QPointer, so it turns null by itself when the dialog is deleted, and closing
// twice or with nothing open does no harm.
void SettingsFlows::_closeOpenDialog()
{
    if (_openDialog)
        _openDialog->close();
}

// The three confirming flows run detached, so the caller does not get their outcome from start()
// and has to listen for finished(). Support has no work after its dialog, so it is a plain method
// and does not emit that signal.
void SettingsFlows::start(Flow flow)
{
    switch (flow) {
    case Flow::Logout:
        startDetached(_confirmLogout(), QStringLiteral("SettingsScreen::_confirmLogout"));
        return;
    case Flow::DeleteAllData:
        startDetached(_confirmDeleteAllData(), QStringLiteral("SettingsScreen::_confirmDeleteAllData"));
        return;
    case Flow::DeleteAccount:
        startDetached(_confirmDeleteAccount(), QStringLiteral("SettingsScreen::_confirmDeleteAccount"));
        return;
    case Flow::Support:
        _showSupportDialog();
        return;
    }
}

void SettingsFlows::_showSupportDialog()
{
    _closeOpenDialog();
    auto* dialog = new KitDialog(QStringLiteral("supportDialog"), tr("الدعم الفني"), std::nullopt, Tone::Normal, _host);
    dialog->addText(tr("تواصل معنا عبر:"));
    const QColor primary = AppTheme::current().primary;
    for (const auto& [icon, caption, value] : {std::tuple {IconName::Email, tr("البريد الإلكتروني"), supportEmail},
                                               std::tuple {IconName::Phone, tr("الهاتف"), supportPhone}}) {
        auto* row = new QWidget;
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, Spacing::extraSmall, 0, Spacing::extraSmall);
        rowLayout->addWidget(iconLabel(icon, 24, primary));
        auto* texts = new QVBoxLayout;
        QLabel* captionLabel = wrappedLabel(caption, TextStyle::BodySmall);
        QLabel* valueLabel = wrappedLabel(value, TextStyle::TitleMedium);
        // Lets the user select the address or number with the mouse and copy it.
        valueLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
        texts->addWidget(captionLabel);
        texts->addWidget(valueLabel);
        rowLayout->addLayout(texts, 1);
        dialog->addContent(row);
    }
    dialog->addButton(QStringLiteral("supportCloseButton"), tr("إغلاق"), KitDialog::ButtonRole::Cancel);
    _openDialog = dialog;
    // Nothing depends on how this dialog is closed, so its answer is run detached and not awaited.
    startDetached(dialog->answer(), QStringLiteral("SettingsScreen::answer"));
}

// The common first half of the confirming flows. It replaces the dialog still open, then suspends
// until the new one is answered. The options are taken by value, so the coroutine holds its own
// copy while it waits.
QCoro::Task<bool> SettingsFlows::_confirm(ConfirmOptions options)
{
    _closeOpenDialog();
    QPointer<SettingsFlows> self(this);
    auto* dialog = new ConfirmDialog(options, _host);
    _openDialog = dialog;
    const bool isConfirmed = co_await dialog->answer();
    // The object may have been deleted while the question was open. The false returned then makes
    // the calling coroutine end without touching a member.
    co_return self&& isConfirmed;
}

QCoro::Task<> SettingsFlows::_confirmLogout()
{
    ConfirmOptions options {QStringLiteral("logout"), tr("تسجيل الخروج")};
    options.lines = {tr("هل أنت متأكد من رغبتك في تسجيل الخروج؟")};
    options.confirmLabel = tr("تسجيل الخروج");
    options.tone = Tone::Danger;
    // A refusal ends the flow here without finished(), which is emitted only after the work
    // itself.
    if (co_await _confirm(options))
        co_await _logout();
}

QCoro::Task<> SettingsFlows::_logout()
{
    QPointer<SettingsFlows> self(this);
    // The local QPointer lives in the coroutine and not in the object, so it can still be tested
    // after this wait when the object is gone.
    co_await _container.notifier(authProvider).logout();
    if (!self)
        co_return;
    _leaveForSignIn();
    emit finished();
}

void SettingsFlows::_leaveForSignIn()
{
    // The sign-in guard shows the log-in screens now; the router waits at the dashboard for the next sign-in.
    if (_router)
        _router->go(QStringLiteral("/"));
}

QCoro::Task<> SettingsFlows::_confirmDeleteAllData()
{
    const ConfirmOptions options = irreversibleDeletion(QStringLiteral("deleteAllData"),
                                                        tr("حذف جميع البيانات"),
                                                        IconName::Delete,
                                                        tr("سيتم حذف جميع البيانات المحلية بما في ذلك:\n"
                                                           "• جميع الحسابات والقيود\n"
                                                           "• جميع الفواتير والمعاملات\n"
                                                           "• جميع العملاء والموردين\n"
                                                           "• بيانات تسجيل الدخول المحفوظة\n"
                                                           "ستحتاج لتسجيل الدخول مرة أخرى."));
    if (co_await _confirm(options))
        co_await _deleteAllData();
}

// The order matters: the local data is deleted first, then the user is signed out, and the route
// changes only when both went through. An error in either step is caught and shown, and the user
// stays on the page. Both outcomes emit finished().
QCoro::Task<> SettingsFlows::_deleteAllData()
{
    QPointer<SettingsFlows> self(this);
    auto* progress = new ProgressDialog(QStringLiteral("deleteAllDataProgress"), {}, _host);
    _openDialog = progress;
    std::optional<ProgressDialog::Showing> showing(std::in_place, progress);
    // Carries the error text out of the catch block, so that success and failure share the check
    // of self and the end of the progress display. It stays empty when nothing was thrown.
    QString failure;
    try {
        // The shared pointer is kept in the coroutine, so the database object stays alive until
        // the deletion has finished, even if its provider lets go of it meanwhile.
        std::shared_ptr<AppDatabase> database = _container.read(databaseProvider);
        co_await database->deleteAllData();
        // Tested here as well as after the try block, because the next line reaches _container
        // through this.
        if (!self)
            co_return;
        // When the deletion itself fails, nobody is signed out.
        co_await _container.notifier(authProvider).logout();
    } catch (const std::exception& error) {
        failure = ErrorMessages::report(QStringLiteral("Deleting all data failed"), error);
    }
    if (!self)
        co_return;
    // Ends the progress display before the snack bar and the route change, not at the end of the
    // coroutine, where the local would otherwise be destroyed.
    showing.reset();
    if (failure.isEmpty()) {
        SnackBarMessenger::of(_host)->showMessage(tr("تم حذف جميع البيانات بنجاح"), Tone::Success);
        _leaveForSignIn();
    } else {
        SnackBarMessenger::of(_host)->showMessage(tr("حدث خطأ: ") + failure, Tone::Danger);
    }
    emit finished();
}

QCoro::Task<> SettingsFlows::_confirmDeleteAccount()
{
    ConfirmOptions options = irreversibleDeletion(QStringLiteral("deleteAccount"),
                                                  tr("حذف الحساب نهائياً"),
                                                  IconName::Warning,
                                                  tr("سيتم حذف:\n"
                                                     "• حسابك وجميع بياناتك\n"
                                                     "• جميع الفواتير والمعاملات\n"
                                                     "• جميع العملاء والموردين"));
    // A new dialog, a new empty field, every time.
    options.typedWord = SettingsScreen::deleteConfirmationWord;
    // The prompt spells out the word itself, so it has to change together with
    // SettingsScreen::deleteConfirmationWord, or the user is told to type something else than the
    // dialog expects.
    options.typedPrompt = tr("اكتب \"حذف\" للتأكيد:");
    if (co_await _confirm(options))
        co_await _performDeleteAccount();
}

// Unlike _deleteAllData(), this has no try block: the outcome is read from the result, whose
// messageAr is shown for success and failure alike and whose isSuccess picks the tone.
QCoro::Task<> SettingsFlows::_performDeleteAccount()
{
    QPointer<SettingsFlows> self(this);
    auto* progress = new ProgressDialog(QStringLiteral("deleteAccountProgress"), tr("جاري حذف الحساب..."), _host);
    _openDialog = progress;
    std::optional<ProgressDialog::Showing> showing(std::in_place, progress);
    const DeleteAccountResult result = co_await _container.notifier(authProvider).deleteAccount();
    if (!self)
        co_return;
    showing.reset();
    SnackBarMessenger::of(_host)->showMessage(result.messageAr, result.isSuccess ? Tone::Success : Tone::Danger);
    // After a failed deletion the user stays on the settings page and can try again; finished() is
    // emitted either way.
    if (result.isSuccess)
        _leaveForSignIn();
    emit finished();
}

} // namespace ledrovo
