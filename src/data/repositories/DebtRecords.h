#pragma once

// What a screen hands the debt repository to add a debt or to record a payment on one.

#include <QDateTime>
#include <QString>

#include <optional>

namespace ledrovo
{

// The arguments of DebtRepository::createDebt.
struct NewDebt
{
    QString tenantId {};
    // A contact of the same tenant.
    QString contactId {};
    // "receivable" or "payable".
    QString debtType {};
    // A finite number above 0.
    double amount = 0.0;
    QDateTime debtDate {};
    std::optional<QDateTime> dueDate {};
    std::optional<QString> description {};
};

// The arguments of DebtRepository::recordPayment.
struct NewDebtPayment
{
    QString debtId {};
    // A finite number above 0; it may exceed what remains of the debt.
    double amount = 0.0;
    // "cash", "bank" or "mobile".
    QString paymentMethod {};
    std::optional<QString> notes {};
    QDateTime paymentDate {};
};

} // namespace ledrovo
