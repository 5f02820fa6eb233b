/*
 * Lets a test write through the repositories as if they were plain blocking calls, each helper
 * waiting for its result before it returns. Both repositories share the one database of the book,
 * so a payment made through one can be seen in balances read through the other. Watched queries
 * deliver their results later, through a listener, and a Watched keeps what arrived so that the
 * test can wait for it.
 */
#pragma once

// A book with the contact and debt repositories over it, and helpers that add contacts, debts and
// payments through them.

#include "RepositoryBook.h"
#include "data/repositories/ContactRepository.h"
#include "data/repositories/DebtRepository.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace ledrovo::testing
{

const QString receivable = QStringLiteral("receivable");
const QString payable = QStringLiteral("payable");

// The latest result of a watched query and how many results came.
template <typename T>
struct Watched
{
    // Stays empty until the first result arrives, so wait for a result before dereferencing it.
    std::optional<T> latest;
    int emissions = 0;

    // The returned callback points at this object, which must stay where it is and be alive
    // whenever a result is delivered.
    std::function<void(const T&)> listener()
    {
        return [this](const T& value) {
            latest = value;
            ++emissions;
        };
    }
    // Waits for a result after the `count`th one.
    bool waitForMoreThan(int count)
    {
        // The comparison is strict: with 0 it is satisfied by the first result, also one that came
        // before the call.
        return testsupport::waitUntil([this, count] { return emissions > count; });
    }
};

inline QStringList namesOf(const QList<Contact>& rows)
{
    QStringList names;
    for (const Contact& row : rows)
        names.append(row.name);
    return names;
}

// The fixture's helpers are public: table rows of the tests call them.
class ContactBook : public ::testing::Test
{
public:
    Contact addContact(const QString& tenantId,
                       const QString& type,
                       const QString& name,
                       const std::optional<QString>& code = std::nullopt)
    {
        // Without a code the repository generates one; a given code, even an empty one, is stored
        // as it is.
        return RepositoryBook::wait(
            contacts.createContact(NewContact {.tenantId = tenantId, .contactType = type, .name = name, .code = code}));
    }

    Debt addDebt(const Contact& contact,
                 const QString& type,
                 double amount,
                 const QDateTime& debtDate = RepositoryBook::now(),
                 const std::optional<QString>& description = std::nullopt)
    {
        return RepositoryBook::wait(debts.createDebt(NewDebt {.tenantId = contact.tenantId,
                                                              .contactId = contact.id,
                                                              .debtType = type,
                                                              .amount = amount,
                                                              .debtDate = debtDate,
                                                              .description = description}));
    }

    DebtPayment pay(const Debt& debt,
                    double amount,
                    const QDateTime& paymentDate = RepositoryBook::now(),
                    const std::optional<QString>& notes = std::nullopt)
    {
        return RepositoryBook::wait(debts.recordPayment(NewDebtPayment {.debtId = debt.id,
                                                                        .amount = amount,
                                                                        .paymentMethod = QStringLiteral("cash"),
                                                                        .notes = notes,
                                                                        .paymentDate = paymentDate}));
    }

    // The id must belong to a stored debt, since the optional is dereferenced unchecked.
    Debt debtOf(const QString& id) { return *RepositoryBook::wait(debts.getDebt(id)); }

    // Sets a debt's columns directly, as the sync's pull would.
    void setDebt(const QString& id, const DebtsCompanion& columns)
    {
        // Writes to the table without going through DebtRepository, which lets a test set a status
        // or deletion mark by itself.
        RepositoryBook::wait(
            book.database().update(book.database().debts(), columns, sql::where(QStringLiteral("id = ?"), id)));
    }

    // Must come before the repositories: members are initialised in this order, and both take the
    // book's database.
    RepositoryBook book;
    ContactRepository contacts {book.database()};
    DebtRepository debts {book.database()};
    QObject context;
};

} // namespace ledrovo::testing
