#include "presentation/screens/contacts/ContactFormScreen.h"

#include "data/errors/DataError.h"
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
#include "providers/DatabaseProviders.h"
#include "providers/contacts/ContactProviders.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace ledrovo
{

namespace
{

QCoro::Task<> storeNew(std::shared_ptr<ContactRepository> contacts, NewContact contact)
{
    co_await contacts->createContact(std::move(contact));
}

QCoro::Task<> storeUpdate(std::shared_ptr<ContactRepository> contacts, ContactUpdate update)
{
    co_await contacts->updateContact(std::move(update));
}

} // namespace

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

    // The kind of contact: exactly one of three.
    _types = new QButtonGroup(this);
    auto* typeRow = new QWidget;
    auto* typeLayout = new QHBoxLayout(typeRow);
    typeLayout->setSpacing(ThemeData::Spacing::medium);
    const QList<std::tuple<QString, QString, QString, IconName>> kinds {
        {QStringLiteral("customer"), tr("عميل"), tr("يشتري منك"), IconName::Person},
        {QStringLiteral("vendor"), tr("مورد"), tr("تشتري منه"), IconName::Business},
        {QStringLiteral("both"), tr("كلاهما"), tr("عميل ومورد"), IconName::People},
    };
    for (const auto& [value, title, description, icon] : kinds) {
        auto* option = new QPushButton(Icons::icon(icon), title + QLatin1Char('\n') + description);
        option->setObjectName(value + QStringLiteral("TypeButton"));
        option->setCheckable(true);
        option->setProperty("chip", true);
        option->setProperty("contactType", value);
        option->setMinimumHeight(56);
        _types->addButton(option);
        typeLayout->addWidget(option);
    }
    auto* typeSection = new FormSection(QStringLiteral("contactType"), tr("نوع جهة الاتصال"));
    typeSection->addField(typeRow);

    const auto field = [this](const QString& key, const QString& label, const QString& hint, bool isLatin = false) {
        auto* text = new TextField(
            {key, label, hint, std::nullopt, isLatin ? TextField::Script::Latin : TextField::Script::Native});
        _fields.insert(key, text);
        return text;
    };
    // Fields side by side on wide windows, one under the other on narrow ones.
    const auto row = [this](const QList<QWidget*>& fields) {
        auto* line = new QWidget;
        auto* box = new QBoxLayout(QBoxLayout::LeftToRight, line);
        box->setContentsMargins({});
        box->setSpacing(ThemeData::Spacing::medium);
        for (QWidget* input : fields)
            box->addWidget(input, 1);
        _rows.append(box);
        return line;
    };
    auto* basics = new FormSection(QStringLiteral("basic"), tr("المعلومات الأساسية"), IconName::Info);
    TextField* nameAr = field(QStringLiteral("contactNameAr"), tr("الاسم بالعربية"), tr("اسم بديل (اختياري)"));
    basics->addField(row({field(QStringLiteral("contactName"), tr("الاسم *"), tr("اسم العميل أو المورد")),
                          nameAr,
                          field(QStringLiteral("contactCode"), tr("الكود"), tr("يُنشأ تلقائياً"), true)}));
    auto* reach = new FormSection(QStringLiteral("reach"), tr("معلومات الاتصال"), IconName::Phone);
    reach->addField(row(
        {field(QStringLiteral("contactPhone"), tr("الهاتف"), QStringLiteral("0123456789"), true),
         field(QStringLiteral("contactMobile"), tr("الجوال"), QStringLiteral("0912345678"), true),
         field(QStringLiteral("contactEmail"), tr("البريد الإلكتروني"), QStringLiteral("name@example.com"), true)}));
    auto* place = new FormSection(QStringLiteral("place"), tr("العنوان"), IconName::Location);
    place->addField(field(QStringLiteral("contactAddress"), tr("العنوان"), tr("العنوان التفصيلي")));
    TextField* country = field(QStringLiteral("contactCountry"), tr("الدولة"), tr("السودان"));
    place->addField(row({field(QStringLiteral("contactCity"), tr("المدينة"), tr("الخرطوم")), country}));
    auto* money = new FormSection(QStringLiteral("money"), tr("المعلومات المالية"), IconName::Wallet);
    TextField* term = field(QStringLiteral("contactPaymentTerm"), tr("مدة السداد (يوم)"), QStringLiteral("30"), true);
    money->addField(
        row({field(QStringLiteral("contactTaxNumber"), tr("الرقم الضريبي"), tr("رقم التسجيل الضريبي"), true),
             field(QStringLiteral("contactCreditLimit"), tr("حد الائتمان (ج.س)"), QStringLiteral("0.00"), true),
             term}));
    auto* notes = new FormSection(QStringLiteral("notes"), tr("ملاحظات"), IconName::Edit);
    notes->addField(field(QStringLiteral("contactNotes"), tr("ملاحظات"), tr("ملاحظات إضافية...")));
    _wideOnly = {nameAr, country, term};

    auto* activeSwitch = new Switch;
    activeSwitch->setObjectName(QStringLiteral("contactActiveSwitch"));
    activeSwitch->setCheckable(true);
    activeSwitch->setChecked(true);
    connect(activeSwitch, &Switch::toggled, this, [this](bool isOn) { _isActive = isOn; });
    _activeRow = new QWidget;
    auto* activeLayout = new QHBoxLayout(_activeRow);
    auto* activeText = new QLabel(tr("نشط") + QLatin1Char('\n') + tr("تعطيل جهة الاتصال يخفيها من القوائم"));
    activeLayout->addWidget(activeText, 1);
    activeLayout->addWidget(activeSwitch);
    _activeRow->setVisible(isEdit);

    auto* cancel = new QPushButton(tr("إلغاء"));
    cancel->setObjectName(QStringLiteral("contactCancelButton"));
    cancel->setProperty("variant", QStringLiteral("outlined"));
    _saveButton = new QPushButton(Icons::icon(IconName::Save), isEdit ? tr("حفظ التعديلات") : tr("إضافة"));
    _saveButton->setObjectName(QStringLiteral("contactSaveButton"));
    _saveButton->setProperty("variant", QStringLiteral("filled"));
    _saveButton->setToolTip(tr("حفظ") + QStringLiteral(" (Ctrl+S)"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(_saveButton);

    auto* form = new QWidget;
    form->setMaximumWidth(900);
    auto* column = new QVBoxLayout(form);
    column->setSpacing(ThemeData::Spacing::large);
    for (QWidget* part : {static_cast<QWidget*>(typeSection),
                          static_cast<QWidget*>(basics),
                          static_cast<QWidget*>(reach),
                          static_cast<QWidget*>(place),
                          static_cast<QWidget*>(money),
                          static_cast<QWidget*>(notes),
                          _activeRow})
        column->addWidget(part);
    column->addLayout(buttons);
    column->addStretch();
    auto* centred = new QWidget;
    auto* centring = new QHBoxLayout(centred);
    centring->addWidget(form);
    _page->setBody(scrollingPage(centred));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(_page);

    new FormGuard(this, {_saveButton});
    connect(cancel, &QPushButton::clicked, this, [this] { _router.pop(); });
    connect(_saveButton, &QPushButton::clicked, this, &ContactFormScreen::_save);
    _show(ContactDraft {});
    if (isEdit)
        startDetached(_load(), QStringLiteral("ContactFormScreen::_load"));
}

ContactDraft ContactFormScreen::draft() const
{
    ContactDraft draft;
    const auto text = [this](const char* key) { return _fields.value(QString::fromLatin1(key))->text(); };
    draft.contactType = _types->checkedButton()->property("contactType").toString();
    draft.isActive = _isActive;
    draft.name = text("contactName");
    draft.nameAr = text("contactNameAr");
    draft.code = text("contactCode");
    draft.phone = text("contactPhone");
    draft.mobile = text("contactMobile");
    draft.email = text("contactEmail");
    draft.address = text("contactAddress");
    draft.city = text("contactCity");
    draft.country = text("contactCountry");
    draft.taxNumber = text("contactTaxNumber");
    draft.creditLimit = text("contactCreditLimit");
    draft.paymentTermDays = text("contactPaymentTerm");
    draft.notes = text("contactNotes");
    return draft;
}

void ContactFormScreen::_show(const ContactDraft& draft)
{
    for (QAbstractButton* option : _types->buttons())
        option->setChecked(option->property("contactType").toString() == draft.contactType);
    if (!_types->checkedButton())
        _types->buttons().first()->setChecked(true);
    const QList<std::pair<const char*, QString>> values {{"contactName", draft.name},
                                                         {"contactNameAr", draft.nameAr},
                                                         {"contactCode", draft.code},
                                                         {"contactPhone", draft.phone},
                                                         {"contactMobile", draft.mobile},
                                                         {"contactEmail", draft.email},
                                                         {"contactAddress", draft.address},
                                                         {"contactCity", draft.city},
                                                         {"contactCountry", draft.country},
                                                         {"contactTaxNumber", draft.taxNumber},
                                                         {"contactCreditLimit", draft.creditLimit},
                                                         {"contactPaymentTerm", draft.paymentTermDays},
                                                         {"contactNotes", draft.notes}};
    for (const auto& [key, value] : values)
        _fields.value(QString::fromLatin1(key))->setText(value);
    _isActive = draft.isActive;
    findChild<Switch*>(QStringLiteral("contactActiveSwitch"))->setChecked(draft.isActive);
}

void ContactFormScreen::_revealFirstError()
{
    // The refused field may lie below the fold (the credit limit, the notes): the keyboard and the view go to the
    // first one in reading order, so the message under it is seen.
    for (const char* key : {"contactName",
                            "contactNameAr",
                            "contactCode",
                            "contactPhone",
                            "contactMobile",
                            "contactEmail",
                            "contactAddress",
                            "contactCity",
                            "contactCountry",
                            "contactTaxNumber",
                            "contactCreditLimit",
                            "contactPaymentTerm",
                            "contactNotes"}) {
        TextField* field = _fields.value(QString::fromLatin1(key));
        if (!field || !field->error() || !field->isVisible())
            continue;
        field->lineEdit()->setFocus(Qt::OtherFocusReason);
        if (auto* scrolling = findChild<QScrollArea*>())
            scrolling->ensureWidgetVisible(field);
        return;
    }
}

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
    if (!_contactId)
        _page->appBar()->setTitle(isDesktop ? tr("إضافة جهة اتصال جديدة") : tr("إضافة جهة اتصال"));
}

QCoro::Task<> ContactFormScreen::_load()
{
    QPointer<ContactFormScreen> self(this);
    _page->showLoading();
    std::shared_ptr<ContactRepository> contacts = _container.read(contactRepositoryProvider);
    const QString id = *_contactId;
    std::optional<Contact> stored;
    QString failure;
    try {
        stored = co_await contacts->getContact(id);
    } catch (const std::exception& error) {
        failure = ErrorMessages::report(QStringLiteral("Loading contact"), error);
    }
    if (!self)
        co_return;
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
    const QHash<QString, QString> errors = typed.errors();
    for (auto field = _fields.cbegin(); field != _fields.cend(); ++field) {
        const auto error = errors.constFind(field.key());
        field.value()->setError(error == errors.cend() ? std::nullopt : std::optional<QString>(*error));
    }
    if (!errors.isEmpty()) {
        _revealFirstError();
        return;
    }
    if (!_isLoaded)
        return;
    std::function<QCoro::Task<>()> write;
    std::shared_ptr<ContactRepository> contacts = _container.read(contactRepositoryProvider);
    if (_contactId) {
        write = [contacts, update = typed.toUpdate(*_contactId)] { return storeUpdate(contacts, update); };
    } else {
        const std::optional<QString> tenantId = _container.read(currentTenantIdProvider);
        write = [contacts, tenantId, typed]() -> QCoro::Task<> {
            if (!tenantId)
                throw DataRefusal(DataErrorKind::NoTenant, "Tenant ID not available");
            return storeNew(contacts, typed.toNew(*tenantId));
        };
    }
    const WriteMessages messages {_contactId ? tr("تم تحديث جهة الاتصال") : tr("تم إضافة جهة الاتصال"),
                                  tr("خطأ: "),
                                  QStringLiteral("Error saving contact")};
    const auto save = [](QPointer<ContactFormScreen> self,
                         QPushButton* button,
                         std::function<QCoro::Task<>()> run,
                         WriteMessages said) -> QCoro::Task<> {
        const bool saved = co_await runWrite(button, std::move(run), std::move(said));
        if (saved && self)
            self->_router.pop();
    };
    startDetached(save(QPointer<ContactFormScreen>(this), _saveButton, std::move(write), messages),
                  QStringLiteral("ContactFormScreen::_save"));
}

} // namespace ledrovo
