/*
 * One form serves both for creating a warehouse and for editing one; whether an id was passed
 * decides the texts, the loading and the kind of write. When editing, the stored row goes through
 * _renderWarehouse into _fill, once. On saving, draft() collects the fields, _checkFields marks
 * what is wrong, and _save turns the draft into a write that runs detached and closes the screen
 * if it succeeds. draft() and _fill are two directions of the same mapping and have to change
 * together.
 */
#include "presentation/screens/warehouses/WarehouseFormScreen.h"

#include "data/database/tables/TextLimits.h"
#include "data/database/tables/Warehouses.h"
#include "data/errors/ErrorMessages.h"
#include "gui/router/Router.h"
#include "gui/ui/Icons.h"
#include "gui/ui/SnackBarMessenger.h"
#include "gui/ui/Tone.h"
#include "kit/FormField.h"
#include "kit/FormGuard.h"
#include "kit/KitWidgets.h"
#include "kit/PageScaffold.h"
#include "kit/RecordPageState.h"
#include "kit/TextArea.h"
#include "kit/TextField.h"
#include "kit/WriteAction.h"
#include "platform/services/DetachedTask.h"
#include "platform/state/ProviderContainer.h"
#include "presentation/screens/inventory/InventoryDialogSupport.h"
#include "providers/DatabaseProviders.h"
#include "providers/inventory/InventoryProviders.h"
#include "providers/warehouses/WarehouseWrites.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace ledrovo
{

WarehouseFormScreen::WarehouseFormScreen(ProviderContainer& container,
                                         Router& router,
                                         std::optional<QString> warehouseId,
                                         QWidget* parent)
    : QWidget(parent)
    , _container(container)
    , _router(router)
    , _warehouseId(std::move(warehouseId))
{
    // No id means a new warehouse. The same test on _warehouseId is made again below for the
    // subscription and in _save for the write.
    const bool isNew = !_warehouseId;
    setObjectName(isNew ? QStringLiteral("newWarehouseScreen") : QStringLiteral("editWarehouseScreen"));
    _page = new PageScaffold(isNew ? tr("مستودع جديد") : tr("تعديل المستودع"), this);

    // The edit form shows no hints.
    const auto hint = [isNew](const QString& text) { return isNew ? text : QString(); };
    _codeField = new TextField(
        {QStringLiteral("code"), tr("رمز المستودع"), hint(tr("مثال: WH001")), std::nullopt, TextField::Script::Latin});
    _nameField = new TextField({QStringLiteral("name"),
                                tr("اسم المستودع (إنجليزي)"),
                                hint(tr("مثال: ") + QStringLiteral("Main Warehouse")),
                                std::nullopt,
                                TextField::Script::Latin});
    _nameArField
        = new TextField({QStringLiteral("nameAr"), tr("اسم المستودع (عربي)"), hint(tr("مثال: المستودع الرئيسي"))});
    _addressEdit = new TextArea;
    _addressEdit->setObjectName(QStringLiteral("addressPlainTextEdit"));
    // Two lines of text plus 16 pixels: with a line spacing of 18 the box is 52 high.
    _addressEdit->setFixedHeight(_addressEdit->fontMetrics().lineSpacing() * 2 + 16);
    _addressField = new FormField(QStringLiteral("address"), tr("العنوان (اختياري)"), _addressEdit);
    _addressField->setMaximumLength(textLimit<Warehouse>("address"));
    // A fixed vertical policy keeps the field at its own height, leaving spare room to the stretch
    // at the end of the column.
    _addressField->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    _phoneField = new TextField(
        {QStringLiteral("phone"), tr("الهاتف (اختياري)"), QString(), IconName::Phone, TextField::Script::Latin});
    // Suggests a dialling keyboard but rejects nothing; the number is checked in _checkFields.
    _phoneField->lineEdit()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    // The limits are looked up by the Warehouse field's name, so each name here must match the
    // field that the text is stored in.
    _codeField->setMaximumLength(textLimit<Warehouse>("code"));
    _nameField->setMaximumLength(textLimit<Warehouse>("name"));
    _nameArField->setMaximumLength(textLimit<Warehouse>("nameAr"));
    _phoneField->setMaximumLength(textLimit<Warehouse>("phone"));

    _defaultCheckBox = new QCheckBox(tr("المستودع الافتراضي"));
    _defaultCheckBox->setObjectName(QStringLiteral("defaultCheckBox"));
    auto* defaultNote = new QLabel(tr("سيتم استخدامه كمستودع افتراضي للأصناف الجديدة"));
    setTextStyle(defaultNote, TextStyle::BodySmall);
    _activeCheckBox = new QCheckBox(tr("مستودع نشط"));
    _activeCheckBox->setObjectName(QStringLiteral("activeCheckBox"));
    // A new warehouse starts active and not default. When editing, _fill replaces both settings
    // with the stored ones.
    _activeCheckBox->setChecked(true);

    _saveButton = new QPushButton(Icons::icon(IconName::Save), isNew ? tr("حفظ المستودع") : tr("حفظ التغييرات"));
    _saveButton->setObjectName(QStringLiteral("saveButton"));
    _saveButton->setProperty("tone", QStringLiteral("primary"));
    new FormGuard(this, {_saveButton});
    connect(_saveButton, &QPushButton::clicked, this, [this] {
        startDetached(_save(), QStringLiteral("WarehouseFormScreen::_save"));
    });

    auto* content = new QWidget;
    // The width is capped, and the wrapper's layout centres the content in whatever is left: on a
    // page 1000 wide about 140 stays free on each side.
    content->setMaximumWidth(720);
    auto* column = new QVBoxLayout(content);
    // The order of this list is the order of the fields on the page, from top to bottom.
    for (QWidget* part : std::initializer_list<QWidget*> {_codeField,
                                                          _nameField,
                                                          _nameArField,
                                                          _addressField,
                                                          _phoneField,
                                                          _defaultCheckBox,
                                                          defaultNote,
                                                          _activeCheckBox,
                                                          _saveButton})
        column->addWidget(part);
    column->addStretch();
    auto* centred = new QWidget;
    auto* centring = new QHBoxLayout(centred);
    centring->addWidget(content);
    _page->setBody(scrollingPage(centred));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_page);

    // A new form has no row to wait for and is usable at once. The subscription comes last because
    // its callback fills the fields created above.
    if (_warehouseId)
        _container.listen(
            warehouseProvider(*_warehouseId),
            this,
            [this](const AsyncValue<std::optional<Warehouse>>& warehouse) { _renderWarehouse(warehouse); },
            true);
}

// Returns the fields as they stand, without trimming or checking. Both _checkFields and _save read
// the form through it, so what is checked and what is written are collected in the same way.
WarehouseDraft WarehouseFormScreen::draft() const
{
    return {.code = _codeField->text(),
            .name = _nameField->text(),
            .nameAr = _nameArField->text(),
            .address = _addressEdit->toPlainText(),
            .phone = _phoneField->text(),
            .isDefault = _defaultCheckBox->isChecked(),
            .isActive = _activeCheckBox->isChecked()};
}

void WarehouseFormScreen::_renderWarehouse(const AsyncValue<std::optional<Warehouse>>& warehouse)
{
    // A null result means there is no record to show; returning then leaves the page in the state
    // this call gave it.
    const Warehouse* stored = showRecordState(*_page, warehouse, IconName::Storage, tr("المستودع غير موجود"));
    if (!stored)
        return;
    // Filled once: later changes of the stored row never overwrite what the user typed.
    if (!_isLoaded) {
        // The flag is set with the first fill, so a second version of the row skips this block and
        // goes straight on to showing the form.
        _fill(WarehouseForm::draftOf(*stored));
        _isLoaded = true;
    }
    // Runs for each record that arrives, not just the first, so the form comes back after the page
    // has shown another state.
    _page->showContent();
}

// Must set whatever draft() reads. A field missing here would keep the form's initial value, and
// the next save would put that in place of the stored one.
void WarehouseFormScreen::_fill(const WarehouseDraft& draft)
{
    _codeField->setText(draft.code);
    _nameField->setText(draft.name);
    _nameArField->setText(draft.nameAr);
    _addressEdit->setPlainText(draft.address);
    _phoneField->setText(draft.phone);
    _defaultCheckBox->setChecked(draft.isDefault);
    _activeCheckBox->setChecked(draft.isActive);
}

// Errors are set on the fields whether or not there is one, so that a message from an earlier
// attempt goes away once its field is corrected.
bool WarehouseFormScreen::_checkFields()
{
    const WarehouseFormErrors errors = WarehouseForm::errors(draft());
    _codeField->setError(errors.code);
    _nameField->setError(errors.name);
    _nameArField->setError(errors.nameAr);
    _addressField->setError(errors.address);
    _phoneField->setError(errors.phone);
    return errors.isEmpty();
}

QCoro::Task<> WarehouseFormScreen::_save()
{
    if (!_checkFields())
        co_return;
    // A warehouse is written for a tenant, so without one the save stops here with a message and
    // the form stays open.
    const std::optional<QString> tenantId = _container.read(currentTenantIdProvider);
    if (!tenantId) {
        SnackBarMessenger::of(this)->showMessage(tr("خطأ: لم يتم تحديد المستأجر"), Tone::Danger);
        co_return;
    }
    // The write captures this pointer and not the screen, so it can finish even if the screen is
    // closed meanwhile. The container itself has to outlive the write.
    ProviderContainer* providers = &_container;
    const WarehouseDraft typed = draft();
    std::function<QCoro::Task<>()> write;
    WriteMessages messages {.failurePrefix = tr("خطأ: ")};
    if (_warehouseId) {
        // The record is built now, when the closure is made, so later changes to the fields do not
        // affect it. The branch for a new warehouse does the same.
        write = [providers, update = WarehouseForm::update(typed, *_warehouseId, *tenantId)] {
            return WarehouseWrites::updateWarehouse(*providers, update);
        };
        messages.success = tr("تم تحديث المستودع بنجاح");
        messages.logContext = QStringLiteral("Error updating warehouse");
    } else {
        write = [providers, created = WarehouseForm::newWarehouse(typed, *tenantId)] {
            return WarehouseWrites::createWarehouse(*providers, created);
        };
        messages.success = tr("تم إنشاء المستودع بنجاح");
        messages.logContext = QStringLiteral("Error creating warehouse");
    }
    // A code another warehouse holds is also told under the code's field.
    std::function<QCoro::Task<>()> checked
        = [write, field = QPointer<TextField>(_codeField)] { return InventoryDialogSupport::writeCode(write, field); };
    // The screen can be destroyed during the wait below, so the guard is taken beforehand and
    // tested before _router is reached.
    const QPointer<WarehouseFormScreen> self(this);
    QPushButton* button = _saveButton;
    const bool isSaved = co_await runWrite(button, checked, messages);
    // Closes the form just after a successful write. After a failure it stays open with the typed
    // text, ready for another attempt.
    if (isSaved && self)
        self->_router.pop();
}

} // namespace ledrovo
