/*
 * Shows one contact and follows it through provider subscriptions. A new contact value goes to
 * _showContact(), which stores it, starts the debt feed the first time and calls _applyLayout();
 * that fills the titles, buttons and status labels and has _pages place the panels. A resize runs
 * _applyLayout() again only when the choice between wide and narrow changes. Switching on or off
 * and deleting go through ContactWrites and set nothing on the widgets themselves, so what is
 * shown changes only when a subscription delivers a new value.
 */
#include "presentation/screens/contacts/ContactDetailScreen.h"

#include "gui/router/Router.h"
#include "gui/ui/SnackBarMessenger.h"
#include "kit/AppBar.h"
#include "kit/ConfirmDialog.h"
#include "kit/DeletionQuestion.h"
#include "kit/DesktopStatusBar.h"
#include "kit/DesktopToolbar.h"
#include "kit/DetailPageFill.h"
#include "kit/KitWidgets.h"
#include "kit/ListFeed.h"
#include "kit/PageScaffold.h"
#include "kit/RecordTableModel.h"
#include "kit/ResponsiveContext.h"
#include "kit/ToolbarButton.h"
#include "kit/ToolbarSeparator.h"
#include "platform/services/DetachedTask.h"
#include "platform/state/ProviderContainer.h"
#include "platform/text/BidiText.h"
#include "platform/text/Formatters.h"
#include "presentation/screens/contacts/ContactDetailPages.h"
#include "presentation/screens/contacts/ContactDetails.h"
#include "providers/BookChanges.h"
#include "providers/DatabaseProviders.h"
#include "providers/ListReaderProviders.h"
#include "providers/contacts/ContactFilter.h"
#include "providers/contacts/ContactProviders.h"
#include "providers/contacts/ContactTexts.h"
#include "providers/contacts/ContactWrites.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace ledrovo
{

// Members are initialised in the order the class declares them. _pages takes the pointers
// _statement and _debts, so it must stay declared after both.
ContactDetailScreen::ContactDetailScreen(ProviderContainer& container,
                                         Router& router,
                                         QString contactId,
                                         QWidget* parent)
    : QWidget(parent)
    , _container(container)
    , _router(router)
    , _contactId(std::move(contactId))
    , _statement(new RecordTableModel<ContactStatementEntry>(ContactDetails::statementColumns(), this))
    , _debts(new RecordTableModel<DebtWithContact>(ContactDetails::debtColumns(), this))
    , _pages(this, _statement, _debts)
{
    // Ties a row's identity to the debt's id rather than to its position in the table.
    _debts->setRecordKey([](const DebtWithContact& row) { return row.debt.id; });
    _page = new PageScaffold(tr("جهة الاتصال"), this);
    // Shared by the title bar button and the toolbar button. For the contact "c1" it opens
    // "/contacts/c1/edit".
    const auto edit = [this] {
        startDetached(_router.push(QStringLiteral("/contacts/") + _contactId + QStringLiteral("/edit")),
                      QStringLiteral("Opening a page"));
    };

    _addNarrowActions(edit);
    _desktopBar = _buildToolbar(edit);
    _updatedLabel = new QLabel;
    _unsyncedLabel = new QLabel(tr("غير مزامن"));
    _unsyncedLabel->setObjectName(QStringLiteral("contactUnsyncedLabel"));
    Tones::apply(_unsyncedLabel, Tone::Warning);
    _statusBar = new DesktopStatusBar({_updatedLabel}, {_unsyncedLabel});

    auto* body = new QWidget;
    QVBoxLayout* bodyLayout = DetailPageFill::flatColumn(body);
    bodyLayout->addWidget(_desktopBar);
    auto* row = new QHBoxLayout;
    row->addWidget(_pages.panelHost());
    row->addWidget(_pages.tabs(), 1);
    bodyLayout->addLayout(row, 1);
    bodyLayout->addWidget(_statusBar);
    DetailPageFill::fillLoading(this, _page, body);

    // The subscriptions come after all widgets are built, because their callbacks reach the
    // labels, the bars and the page through pointers that are not set before that.
    container.listen(
        contactWithBalanceProvider(_contactId), this, [this](const auto& contact) { _showContact(contact); }, true);
    container.listen(
        contactStatementProvider(_contactId),
        this,
        [this](const auto& lines) { _pages.statementPage()->showLines(lines); },
        true);
}

// Narrow windows: the title bar's actions.
void ContactDetailScreen::_addNarrowActions(const std::function<void()>& edit)
{
    // Returns the button so that the caller can keep it; only the switch on or off is kept, since
    // its text and icon change later.
    const auto barButton = [this](const QString& name, IconName icon, const QString& tip, auto action) {
        auto* button = new QToolButton;
        button->setObjectName(name);
        button->setIcon(Icons::icon(icon));
        button->setToolTip(tip);
        connect(button, &QToolButton::clicked, this, action);
        _page->addAction(button);
        return button;
    };
    barButton(QStringLiteral("contactEditButton"), IconName::Edit, tr("تعديل"), edit);
    _toggleButtons.append(barButton(QStringLiteral("contactToggleButton"), IconName::Check, tr("تعطيل"), [this] {
        startDetached(_toggleActive(), QStringLiteral("ContactDetailScreen::_toggleActive"));
    }));
    barButton(QStringLiteral("contactShareButton"), IconName::Share, tr("مشاركة"), [this] { _share(); });
    barButton(QStringLiteral("contactDeleteButton"), IconName::Delete, tr("حذف"), [this] {
        startDetached(_confirmDelete(), QStringLiteral("ContactDetailScreen::_confirmDelete"));
    });
}

// Wide windows: back, edit, the switch on or off and delete, the title, then printing and sharing.
QWidget* ContactDetailScreen::_buildToolbar(const std::function<void()>& edit)
{
    _titleLabel = new QLabel;
    _titleLabel->setObjectName(QStringLiteral("contactTitleLabel"));
    setTextStyle(_titleLabel, TextStyle::TitleMedium);
    auto* toggle = new ToolbarButton(IconName::Check, tr("تعطيل"), [this] {
        startDetached(_toggleActive(), QStringLiteral("ContactDetailScreen::_toggleActive"));
    });
    toggle->setObjectName(QStringLiteral("contactToggleToolButton"));
    // Both switch buttons, this one and the one in the title bar, are in the list, so
    // _applyLayout() updates them together whichever is visible. The text given at creation lasts
    // only until then.
    _toggleButtons.append(toggle);
    auto* toolbar = new DesktopToolbar(
        {new ToolbarButton(IconName::ArrowBack, tr("رجوع"), [this] { _router.pop(); }),
         new ToolbarSeparator,
         new ToolbarButton(IconName::Edit, tr("تعديل"), edit, QStringLiteral("Ctrl+E")),
         toggle,
         new ToolbarSeparator,
         new ToolbarButton(
             IconName::Delete,
             tr("حذف"),
             [this] { startDetached(_confirmDelete(), QStringLiteral("ContactDetailScreen::_confirmDelete")); })},
        _titleLabel,
        {new ToolbarButton(IconName::Print,
                           tr("طباعة كشف الحساب"),
                           [this] { SnackBarMessenger::of(this)->showMessage(tr("جاري إعداد الطباعة...")); }),
         new ToolbarButton(IconName::Share, tr("مشاركة"), [this] { _share(); })});
    // With the Ignored policy the buttons' total width does not become a minimum for the window.
    // Otherwise the toolbar could stop the window from shrinking to the width where the narrow
    // layout takes over.
    toolbar->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    return toolbar;
}

void ContactDetailScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Compares with the last applied choice, so dragging the window edge does not rebuild the info
    // panel at every step.
    if (ResponsiveContext::of(this).useDesktopLayout() != _isDesktop)
        _applyLayout();
}

void ContactDetailScreen::_showContact(const AsyncValue<std::optional<ContactWithBalance>>& contact)
{
    // A reload keeps the contact on screen until the new value arrives.
    if (contact.isLoading() && _contact)
        return;
    contact.when(
        [&](const std::optional<ContactWithBalance>& row) {
            // An empty row is stored too. With _contact empty, _applyLayout(), _share() and
            // _confirmDelete() return at once, so nothing acts on a contact that no longer exists.
            _contact = row;
            if (!row) {
                // The title may still carry the name from an earlier value, so it goes back to the
                // general one.
                _page->appBar()->setTitle(tr("جهة الاتصال"));
                _page->showError(tr("جهة الاتصال غير موجودة"));
                return;
            }
            // The contact's debts are read once there is a contact to read them for.
            if (!_debtFeed)
                _readDebts();
            _page->showContent();
            _applyLayout();
        },
        [&] { _page->showLoading(); },
        [&](const QString& error) { _page->showError(QStringLiteral("Error: ") + error); });
}

// The contact's own debts of both kinds, newest first, a page at a time as the table scrolls, and again after
// every change to the debts.
void ContactDetailScreen::_readDebts()
{
    // Called once at most, as _showContact() tests _debtFeed first; a second call would put a
    // second feed on the same model. The page lambda holds its own shared pointer, which keeps the
    // reader alive for as long as the feed keeps the lambda.
    std::shared_ptr<DebtListReader> reader = _container.read(debtListReaderProvider);
    _debtFeed = new ListFeed<DebtWithContact, DebtListQuery, DebtListTotals>(
        _debts,
        [reader](DebtListQuery query, qint64 offset, int count) {
            return reader->page(std::move(query), offset, count);
        },
        {},
        {},
        this);
    _debtFeed->setQuery(DebtListQuery {.tenantId = _container.read(currentTenantIdProvider).value_or(QString()),
                                       .contactId = _contactId});
    // The init capture copies the feed's pointer, so the callback does not go through the screen's
    // members.
    onBookChanged(_container, this, DebtListReader::tables(), [feed = _debtFeed] { feed->refresh(); });
}

void ContactDetailScreen::_applyLayout()
{
    // Updated even when there is no contact yet, so that resizeEvent() compares with the current
    // choice and the first contact is laid out correctly.
    _isDesktop = ResponsiveContext::of(this).useDesktopLayout();
    if (!_contact)
        return;
    const Contact& contact = _contact->contact;
    _page->appBar()->setTitle(BidiText::isolate(contact.name));
    _page->setAppBarVisible(!_isDesktop);
    _desktopBar->setVisible(_isDesktop);
    _statusBar->setVisible(_isDesktop);
    _pages.panelHost()->setVisible(_isDesktop);
    // The Arabic name is used for the toolbar title when it is present and not empty, otherwise
    // the main name.
    const QString shownName = contact.nameAr && !contact.nameAr->isEmpty() ? *contact.nameAr : contact.name;
    // Builds, for example, "type | Ali (C7)", or "type | Ali" when there is no code. Name and code
    // are isolated because either may run in the other direction and would then pull the bar and
    // the brackets out of place.
    QString title
        = ContactFilter::typeLabel(contact.contactType) + QStringLiteral(" | ") + BidiText::isolate(shownName);
    if (contact.code)
        title += QStringLiteral(" (") + BidiText::isolate(*contact.code) + QStringLiteral(")");
    _titleLabel->setText(title);
    for (QWidget* button : _toggleButtons) {
        // The result of the cast is used directly, so whatever is added to _toggleButtons must
        // derive from QToolButton. Text and icon name the action, not the state: an active contact
        // offers switching off, with the Close icon.
        auto* tool = qobject_cast<QToolButton*>(button);
        tool->setText(contact.isActive ? tr("تعطيل") : tr("تفعيل"));
        tool->setToolTip(tool->text());
        tool->setIcon(Icons::icon(contact.isActive ? IconName::Close : IconName::Check));
    }
    _updatedLabel->setText(tr("آخر تحديث: ") + Formatters::day(contact.updatedAt));
    _unsyncedLabel->setVisible(!contact.isSynced);

    _pages.place(*_contact, _isDesktop);
}

QCoro::Task<> ContactDetailScreen::_toggleActive()
{
    // The container reference and a copy of the id live in the coroutine's own frame, so nothing
    // is read from the screen after the write has started. The container must outlive the write.
    ProviderContainer& container = _container;
    const QString id = _contactId;
    co_await ContactWrites::toggleActive(container, id);
}

QCoro::Task<> ContactDetailScreen::_confirmDelete()
{
    if (!_contact)
        co_return;
    // The screen may be closed while the question is open or while the contact is being removed,
    // so self is tested after each wait.
    QPointer<ContactDetailScreen> self(this);
    // The question is built before the first wait and names the contact as it was when delete was
    // pressed.
    const ConfirmOptions options
        = deletionQuestion(QStringLiteral("deleteContact"), tr("حذف جهة الاتصال؟"), _contact->contact.name);
    QWidget* parent = this;
    const bool confirmed = co_await ConfirmDialog::ask(parent, options);
    if (!confirmed || !self)
        co_return;
    // Taken from the members only after self has been tested, and held locally for the duration of
    // the removal.
    ProviderContainer& container = _container;
    const QString id = _contactId;
    co_await ContactWrites::remove(container, id);
    // If the screen has already gone, popping here would take a different page off the router.
    if (self)
        _router.pop();
}

void ContactDetailScreen::_share()
{
    if (!_contact)
        return;
    // Sharing means putting the text on the clipboard; the message tells the user so, as nothing
    // else on the screen changes.
    QApplication::clipboard()->setText(ContactTexts::shareText(_contact->contact));
    SnackBarMessenger::of(this)->showMessage(tr("تم نسخ المعلومات"));
}

} // namespace ledrovo
