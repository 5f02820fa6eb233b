#pragma once

// The fields of a new debt: the contact (every contact of the tenant, inactive ones too, read a page at a time;
// one added meanwhile shows at once), its kind, the amount, the description, the day and an optional due day;
// and the debt they make once every field passes.

#include "data/repositories/DebtRecords.h"

#include <QDateTime>
#include <QString>

#include <optional>

class QCheckBox;
class QComboBox;

namespace ledrovo
{

class ProviderContainer;

class DateField;
class FormField;
class KitDialog;
class RecordPicker;
class TextField;

struct DebtForm
{
    RecordPicker* contactPicker;
    FormField* contactField;
    QComboBox* typeBox;
    TextField* amount;
    TextField* description;
    DateField* debtDate;
    QCheckBox* dueCheck;
    DateField* dueDate;

    // Object names: debtContactPicker, debtTypeComboBox, debtAmount…, debtDescription…, debtDateField,
    // debtDueCheckBox, debtDueDateField. `debtType` ("receivable", "payable") is the kind first chosen.
    static DebtForm create(ProviderContainer& container, const QString& debtType, const QDate& today);
    void addTo(KitDialog* dialog) const;
    // Shows each field's message or clears it; the debt once every field passed and there is a tenant (read as
    // NewDebtForm::read reads it).
    std::optional<NewDebt> read(const std::optional<QString>& tenantId, const QDateTime& opened) const;
};

} // namespace ledrovo
