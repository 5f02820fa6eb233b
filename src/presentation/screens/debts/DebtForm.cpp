/*
 * Builds the widgets for entering a new debt and turns what the user typed into a record. create
 * makes the widgets and connects them, addTo places them in a dialog, and read gathers their
 * values into a draft for NewDebtForm to check, then puts the resulting messages back on the
 * fields. The struct holds plain pointers and frees nothing, so copies of it refer to the same
 * widgets.
 */
#include "presentation/screens/debts/DebtForm.h"

#include "kit/DateField.h"
#include "kit/FormField.h"
#include "kit/KitDialog.h"
#include "kit/PickerItemModel.h"
#include "kit/RecordPicker.h"
#include "kit/TextField.h"
#include "platform/services/DetachedTask.h"
#include "platform/state/ProviderContainer.h"
#include "providers/BookChanges.h"
#include "providers/ListReaderProviders.h"
#include "providers/debts/DebtForms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>

namespace ledrovo
{

namespace
{

// A free function has no tr() of its own, so the translation context is named here. translate
// gives the source text back when it finds no translation.
QString debtFormText(const char* text)
{
    return QCoreApplication::translate("DebtDialogs", text);
}

// The tenant's contacts by name, none without a tenant.
PickerPageLoader debtContactPages(ProviderContainer& container)
{
    // Read once, when the loader is made: the picker keeps this tenant for each page and search it
    // asks for later.
    const std::optional<QString> tenantId = container.read(currentTenantIdProvider);
    std::shared_ptr<ContactListReader> reader = container.read(contactListReaderProvider);
    return [reader, tenantId](QString search, qint64 offset, int count) {
        const ContactListQuery query {.tenantId = tenantId.value_or(QString()), .search = std::move(search)};
        // Without a tenant the reader is asked for 0 rows whatever the picker wanted, so a request
        // for 50 contacts becomes one for 0.
        return choicesOf(reader->contacts(query, offset, tenantId ? count : 0), [](const Contact& contact) {
            return PickerItem {contact.id, contact.name, contact.code.value_or(QString())};
        });
    };
}

} // namespace

DebtForm DebtForm::create(ProviderContainer& container, const QString& debtType, const QDate& today)
{
    DebtForm form {};
    RecordPicker* picker = form.contactPicker = new RecordPicker(debtContactPages(container), QString());
    picker->setObjectName(QStringLiteral("debtContactPicker"));
    FormField* contactField = form.contactField
        = new FormField(QStringLiteral("debtContact"), debtFormText("جهة الاتصال"), picker);
    // Stands until a load finishes without an error; the handler below then clears it.
    contactField->setHint(debtFormText("جاري التحميل..."));
    QObject::connect(picker, &RecordPicker::loadFinished, contactField, [picker, contactField] {
        if (picker->loadError().isEmpty())
            contactField->setHint({});
        else
            contactField->setError(debtFormText("خطأ: ") + picker->loadError());
    });
    onBookChanged(container, picker, {QStringLiteral("contacts")}, [picker] {
        startDetached(picker->reload(), QStringLiteral("Reading the debt's contacts again"));
    });

    form.typeBox = new QComboBox;
    form.typeBox->setObjectName(QStringLiteral("debtTypeComboBox"));
    form.typeBox->addItem(debtFormText("لك (مدين لك)"), QStringLiteral("receivable"));
    form.typeBox->addItem(debtFormText("عليك (أنت مدين)"), QStringLiteral("payable"));
    // findData gives -1 for a kind the box does not hold, and qMax turns that into 0, the
    // receivable entry. "payable" is found at 1 and stays 1.
    form.typeBox->setCurrentIndex(qMax(0, form.typeBox->findData(debtType)));
    form.amount
        = new TextField({QStringLiteral("debtAmount"), debtFormText("المبلغ"), debtFormText("ج.س"), IconName::Wallet});
    // This only suggests a keyboard layout to input methods and rejects nothing, so the amount
    // stays free text until read passes it on.
    form.amount->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    form.description = new TextField({QStringLiteral("debtDescription"), debtFormText("الوصف"), {}, IconName::Edit});
    form.debtDate = new DateField(today, QDate(2020, 1, 1), today.addDays(365));
    form.debtDate->setObjectName(QStringLiteral("debtDateField"));
    form.dueCheck = new QCheckBox(debtFormText("تاريخ الاستحقاق (اختياري)"));
    form.dueCheck->setObjectName(QStringLiteral("debtDueCheckBox"));
    form.dueDate = new DateField(today.addDays(30), today, today.addDays(730));
    form.dueDate->setObjectName(QStringLiteral("debtDueDateField"));
    // Matches the box, which starts unticked. toggled fires only on a change, so without this line
    // the field would be open before the first click.
    form.dueDate->setEnabled(false);
    QObject::connect(form.dueCheck, &QCheckBox::toggled, form.dueDate, &QWidget::setEnabled);
    return form;
}

// Wraps the bare widgets in new FormFields on each call, so call it once for a form. The contact's
// FormField already exists because create and read write hints and errors to it.
void DebtForm::addTo(KitDialog* dialog) const
{
    dialog->addContent(contactField);
    dialog->addContent(new FormField(QStringLiteral("debtType"), debtFormText("نوع الدين"), typeBox));
    dialog->addContent(amount);
    dialog->addContent(description);
    dialog->addContent(new FormField(QStringLiteral("debtDate"), debtFormText("تاريخ الدين"), debtDate));
    dialog->addContent(dueCheck);
    dialog->addContent(dueDate);
}

std::optional<NewDebt> DebtForm::read(const std::optional<QString>& tenantId, const QDateTime& opened) const
{
    // The tick decides the due day, not the date field, which holds a date even while disabled:
    // left unticked, the preset day 30 days ahead is dropped and the draft has no due day.
    const NewDebtDraft draft {
        .contactId = contactPicker->selectedId(),
        .debtType = typeBox->currentData().toString(),
        .amount = amount->text(),
        .description = description->text(),
        .debtDay = debtDate->date(),
        .dueDay = dueCheck->isChecked() ? std::optional<QDate>(dueDate->date()) : std::nullopt,
    };
    const NewDebtReading reading = NewDebtForm::read(draft, tenantId, opened);
    contactField->setError(reading.contactError);
    amount->setError(reading.amountError);
    description->setError(reading.descriptionError);
    return reading.debt;
}

} // namespace ledrovo
