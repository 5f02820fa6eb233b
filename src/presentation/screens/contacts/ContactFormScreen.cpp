/*
 * Runs the page that adds or edits a contact. The constructor builds every widget, shows an empty
 * draft and, when there is an id, starts a load that replaces it with the stored values. Saving
 * goes the other way: the widgets are read into a draft, the draft is checked, and a copy is
 * handed to a detached write that closes the page on success. Loading and saving are coroutines
 * that can outlive the page, so they test a QPointer before touching it again.
 */
#include "presentation/screens/contacts/ContactFormScreen.h"

#include "data/errors/ErrorMessages.h"
#include "gui/router/Router.h"
#include "gui/ui/Switch.h"
#include "kit/AppBar.h"
#include "kit/FormGuard.h"
#include "kit/FormSection.h"
#include "kit/KitWidgets.h"
#include "kit/PageScaffold.h"
#include "kit/ResponsiveContext.h"
#include "kit/TextField.h"
#include "kit/WriteAction.h"
#include "platform/services/DetachedTask.h"
#include "platform/state/ProviderContainer.h"
#include "presentation/screens/contacts/ContactTypeChoice.h"
#include "providers/contacts/ContactWrites.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace ledrovo
{

// A new contact counts as loaded from the start, while an edit waits for _load(). That flag is
// read from the member, since the parameter has been moved from, and relies on _contactId being
// declared before _isLoaded.
ContactFormScreen::ContactFormScreen(ProviderContainer& container,
                                     Router& router,
                                     std::optional<QString> contactId,
                                     QWidget* parent)
    : QWidget(parent)
    , _container(container)
    , _router(router)
    , _contactId(std::move(contactId))
    , _isLoaded(!_contactId)
{
    const bool isEdit = _contactId.has_value();
    _page = new PageScaffold(isEdit ? tr("تعديل جهة الاتصال") : tr("إضافة جهة اتصال"), this);
    _types = new ContactTypeChoice;
    QList<QWidget*> parts {_types};
    parts.append(_buildTextSections());
    parts.append(_buildActiveRow());
    _place(parts, _buildButtons(isEdit));
    // Done after _place() has given the row a parent, because showing a parentless widget opens it
    // as a window of its own. A new contact has no use for the switch: toNew() passes on no active
    // flag.
    _activeRow->setVisible(isEdit);

    new FormGuard(this, {_saveButton});
    connect(_cancelButton, &QPushButton::clicked, this, [this] { _router.pop(); });
    connect(_saveButton, &QPushButton::clicked, this, &ContactFormScreen::_save);
    // Needs all the inputs to exist, so it follows the build steps.
    _show(ContactDraft {});
    if (isEdit)
        startDetached(_load(), QStringLiteral("ContactFormScreen::_load"));
}

// Fills _fields, _wideOnly and, through _row(), _rows. It must therefore run before draft(),
// _show() or _applyLayout() has anything to work on.
QList<QWidget*> ContactFormScreen::_buildTextSections()
{
    _fields = ContactFormFields::create();
    const ContactFormFields& f = _fields;
    // These are only hidden on narrow windows. They stay in inOrder(), so their text is still read
    // and saved.
    _wideOnly = {f.nameAr, f.country, f.paymentTermDays};

    auto* basics = new FormSection(QStringLiteral("basic"), tr("المعلومات الأساسية"), IconName::Info);
    basics->addField(_row({f.name, f.nameAr, f.code}));
    auto* reach = new FormSection(QStringLiteral("reach"), tr("معلومات الاتصال"), IconName::Phone);
    reach->addField(_row({f.phone, f.mobile, f.email}));
    auto* place = new FormSection(QStringLiteral("place"), tr("العنوان"), IconName::Location);
    place->addField(f.address);
    place->addField(_row({f.city, f.country}));
    auto* money = new FormSection(QStringLiteral("money"), tr("المعلومات المالية"), IconName::Wallet);
    money->addField(_row({f.taxNumber, f.creditLimit, f.paymentTermDays}));
    auto* notes = new FormSection(QStringLiteral("notes"), tr("ملاحظات"), IconName::Edit);
    notes->addField(f.notes);
    return {basics, reach, place, money, notes};
}

QWidget* ContactFormScreen::_row(const QList<QWidget*>& fields)
{
    // Fields side by side on wide windows, one under the other on narrow ones.
    auto* line = new QWidget;
    auto* box = new QBoxLayout(QBoxLayout::LeftToRight, line);
    box->setContentsMargins({});
    box->setSpacing(ThemeData::Spacing::medium);
    for (QWidget* input : fields)
        box->addWidget(input, 1);
    // Registering the box is what lets _applyLayout() turn it; a row left out would stay side by
    // side on narrow windows.
    _rows.append(box);
    return line;
}

QWidget* ContactFormScreen::_buildActiveRow()
{
    _activeSwitch = new Switch;
    _activeSwitch->setObjectName(QStringLiteral("contactActiveSwitch"));
    _activeSwitch->setCheckable(true);
    _activeSwitch->setChecked(true);
    // draft() reads _isActive and not the switch, so each toggle has to be copied over.
    connect(_activeSwitch, &Switch::toggled, this, [this](bool isOn) { _isActive = isOn; });
    _activeRow = new QWidget;
    auto* activeLayout = new QHBoxLayout(_activeRow);
    auto* activeText = new QLabel(tr("نشط") + QLatin1Char('\n') + tr("تعطيل جهة الاتصال يخفيها من القوائم"));
    activeLayout->addWidget(activeText, 1);
    activeLayout->addWidget(_activeSwitch);
    return _activeRow;
}

// The layout and its buttons have no parent until _place() adds them to the form.
QHBoxLayout* ContactFormScreen::_buildButtons(bool isEdit)
{
    _cancelButton = new QPushButton(tr("إلغاء"));
    _cancelButton->setObjectName(QStringLiteral("contactCancelButton"));
    _cancelButton->setProperty("variant", QStringLiteral("outlined"));
    _saveButton = new QPushButton(Icons::icon(IconName::Save), isEdit ? tr("حفظ التعديلات") : tr("إضافة"));
    _saveButton->setObjectName(QStringLiteral("contactSaveButton"));
    _saveButton->setProperty("variant", QStringLiteral("filled"));
    _saveButton->setToolTip(tr("حفظ") + QStringLiteral(" (Ctrl+S)"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(_cancelButton);
    buttons->addWidget(_saveButton);
    return buttons;
}

void ContactFormScreen::_place(const QList<QWidget*>& parts, QHBoxLayout* buttons)
{
    auto* form = new QWidget;
    form->setMaximumWidth(900);
    auto* column = new QVBoxLayout(form);
    column->setSpacing(ThemeData::Spacing::large);
    for (QWidget* part : parts)
        column->addWidget(part);
    column->addLayout(buttons);
    // Takes up the spare height, so a tall window does not pull the sections apart.
    column->addStretch();
    auto* centred = new QWidget;
    auto* centring = new QHBoxLayout(centred);
    // The form stops at 900 pixels, and the layout then centres it in whatever width is left over.
    centring->addWidget(form);
    _page->setBody(scrollingPage(centred));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(_page);
}

// Takes a snapshot of the widgets, hidden ones included, without checking it.
ContactDraft ContactFormScreen::draft() const
{
    ContactDraft draft;
    draft.contactType = _types->value();
    draft.isActive = _isActive;
    for (const auto& [field, text] : _fields.inOrder())
        draft.*text = field->text();
    return draft;
}

void ContactFormScreen::_show(const ContactDraft& draft)
{
    _types->setValue(draft.contactType);
    for (const auto& [field, text] : _fields.inOrder())
        field->setText(draft.*text);
    // Set here directly so that the flag does not depend on the switch sending a signal, which it
    // has no reason to do when its state stays the same.
    _isActive = draft.isActive;
    _activeSwitch->setChecked(draft.isActive);
}

bool ContactFormScreen::_showErrors(const QList<ContactDraft::FieldError>& errors)
{
    // The refused field may lie below the fold (the credit limit, the notes): the keyboard and the view go to the
    // first one in reading order, so the message under it is seen.
    TextField* first = nullptr;
    for (const auto& [field, text] : _fields.inOrder()) {
        // Errors are matched to inputs by draft member, not by name or position. An input without
        // an error is given nullopt, which clears the message of an earlier attempt.
        const auto error = std::find_if(
            errors.cbegin(), errors.cend(), [text](const ContactDraft::FieldError& e) { return e.text == text; });
        field->setError(error == errors.cend() ? std::nullopt : std::optional<QString>(error->message));
        // Inputs hidden by the narrow layout are passed over, since a hidden widget cannot take
        // the focus.
        if (!first && error != errors.cend() && field->isVisible())
            first = field;
    }
    if (first) {
        first->lineEdit()->setFocus(Qt::OtherFocusReason);
        if (auto* scrolling = findChild<QScrollArea*>())
            scrolling->ensureWidgetVisible(first);
    }
    return errors.isEmpty();
}

// Qt also delivers a resize event before a widget is first shown, so the constructor need not
// apply the layout itself.
void ContactFormScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    _applyLayout();
}

void ContactFormScreen::_applyLayout()
{
    const bool isDesktop = ResponsiveContext::of(this).useDesktopLayout();
    for (QWidget* wide : _wideOnly)
        wide->setVisible(isDesktop);
    for (QBoxLayout* box : _rows)
        box->setDirection(isDesktop ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    // Only the title for adding has a long and a short form; the title for editing stays as the
    // constructor set it.
    if (!_contactId)
        _page->appBar()->setTitle(isDesktop ? tr("إضافة جهة اتصال جديدة") : tr("إضافة جهة اتصال"));
}

// Runs only for an edit, as it dereferences _contactId. If it fails, _isLoaded stays false and
// _save() keeps refusing, so the empty draft cannot overwrite the stored contact.
QCoro::Task<> ContactFormScreen::_load()
{
    QPointer<ContactFormScreen> self(this);
    _page->showLoading();
    ProviderContainer& container = _container;
    // A copy kept in the coroutine, so that it stays valid if the page is destroyed during the
    // wait.
    const QString id = *_contactId;
    std::optional<Contact> stored;
    QString failure;
    try {
        stored = co_await ContactWrites::load(container, id);
    } catch (const std::exception& error) {
        failure = ErrorMessages::report(QStringLiteral("Loading contact"), error);
    }
    // The page may have been closed meanwhile; no member may be used before this test.
    if (!self)
        co_return;
    // An empty failure text means that the load succeeded but found no contact; otherwise it threw
    // and the text says why.
    if (!stored) {
        _page->showError(failure.isEmpty() ? tr("جهة الاتصال غير موجودة") : tr("خطأ: ") + failure);
        co_return;
    }
    _show(ContactDraft::of(*stored));
    _isLoaded = true;
    _page->showContent();
}

void ContactFormScreen::_save()
{
    const ContactDraft typed = draft();
    // The check comes first, so messages appear even while the contact is still loading.
    if (!_showErrors(typed.errors()) || !_isLoaded)
        return;
    // The id and draft are captured by value and the page not at all: the write can finish after
    // the page is gone, and later typing does not change what is saved.
    std::function<QCoro::Task<>()> write
        = [&container = _container, id = _contactId, typed] { return ContactWrites::save(container, id, typed); };
    const WriteMessages messages {_contactId ? tr("تم تحديث جهة الاتصال") : tr("تم إضافة جهة الاتصال"),
                                  tr("خطأ: "),
                                  QStringLiteral("Error saving contact")};
    // Captures nothing on purpose. The lambda object dies when _save() returns, and captures would
    // die with it, whereas parameters are kept in the coroutine until it ends.
    const auto save = [](QPointer<ContactFormScreen> self,
                         QPushButton* button,
                         std::function<QCoro::Task<>()> run,
                         WriteMessages said) -> QCoro::Task<> {
        const bool saved = co_await runWrite(button, std::move(run), std::move(said));
        // A failed write leaves the page open with everything typed still in place.
        if (saved && self)
            self->_router.pop();
    };
    startDetached(save(QPointer<ContactFormScreen>(this), _saveButton, std::move(write), messages),
                  QStringLiteral("ContactFormScreen::_save"));
}

} // namespace ledrovo
