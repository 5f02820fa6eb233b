#pragma once

// The refusals of the data layer and the services above it, each a kind and the values its sentence needs. The
// one error mapper (ErrorMessages) turns the kind into the Arabic sentence the user reads; what() keeps the
// technical English detail for the log. A refusal keeps the standard exception it has always been (an invalid
// argument, a runtime error), so code that catches those goes on catching it:
//
//     throw DataError<std::runtime_error>(DataErrorKind::InsufficientStock, "Insufficient stock");
//     throw DataError<std::invalid_argument>(DataErrorKind::InvoiceLineInvalid, detail, {QString::number(line)});

#include <QString>
#include <QStringList>

#include <stdexcept>
#include <string>

namespace ledrovo
{

enum class DataErrorKind
{
    NoTenant, // no business is selected
    AccountNotFound,
    AccountTypeNotFound,
    EntryNotFound,
    ContactNotFound,
    DebtNotFound,
    InvoiceNotFound,
    ProductNotFound,
    InventoryItemNotFound,
    WarehouseNotFound,
    ProductNotInCart,
    AmountNotPositive, // an amount that must be a finite number above 0
    AmountTooLarge, // past the bound every amount keeps (10^12)
    NumberNotFinite, // a number that is NaN or infinite
    NumberOutOfRange, // a number past the bound every amount keeps
    NumberNegative, // a price, quantity or rate below 0
    UnknownValue, // a type or choice that no reader knows (values: the refused text)
    InsufficientStock,
    EntryTooFewLines,
    EntryLineBothSides,
    EntryLineNoSide,
    EntryUnbalanced, // values: the total debit and the total credit, formatted
    EntryNotDraft,
    PaymentAboveRemaining, // a PaymentAboveRemainingException, with what remains and its currency
    NoRateForDay, // a MissingRateException, with the pair of currencies and the day
    FixedAccountsUnfit, // a FixedAccountException, with each fixed account whose code is held by another type
    InvoiceLineInvalid, // values: the line's number, counted from 1, then the field and the fault (AmountRefused)
    AmountRefused, // values: the AmountField and the AmountFault, as numbers
    InvoiceTotalsTooLarge,
    InvoiceNotPosted, // a payment on a draft invoice that is not posted yet
    InvoiceAlreadyPosted,
    InvoiceWithoutContact, // a draft without a customer or supplier cannot be posted
    ProductCodeTaken,
    BarcodeTaken,
    SkuTaken, // another stock item of the tenant has the SKU, compared in its normal form
    WarehouseCodeTaken, // another warehouse of the tenant has the code, compared in its normal form
    TransferReferenceUsed, // the tenant recorded a transfer with this operation number, compared in its normal form
    ServerAnswerInvalid, // the server answered with something that is no valid record
    RecordUnsendable, // a queued record that cannot be sent as it stands
    NoDataYet, // a document asked for before its figures have arrived
    // The cloud account's log-in, registration and deletion, as the account server refused them.
    EmailTaken,
    WrongCredentials,
    PasswordTooShort,
    PasswordRefused, // the server refused the password for another reason
    AccountServerUnreachable, // no answer: no connection, or none in time
    AccountServerFailed, // the server failed, or answered with nothing the client can word
    AccountCallRefused, // refused for a reason the client has no words of its own for
};

// The kind and values of a refusal, whatever standard exception carries them.
class DataErrorInfo
{
public:
    DataErrorInfo(DataErrorKind kind, QStringList values)
        : _kind(kind)
        , _values(std::move(values))
    {
    }
    virtual ~DataErrorInfo();
    DataErrorInfo(const DataErrorInfo&) = default;
    DataErrorInfo& operator=(const DataErrorInfo&) = default;

    DataErrorKind kind() const { return _kind; }
    const QStringList& values() const { return _values; }

private:
    DataErrorKind _kind;
    QStringList _values;
};

template <typename Base>
class DataError : public Base, public DataErrorInfo
{
public:
    DataError(DataErrorKind kind, const std::string& detail, QStringList values = {})
        : Base(detail)
        , DataErrorInfo(kind, std::move(values))
    {
    }
};

using DataRefusal = DataError<std::runtime_error>;
using InvalidInput = DataError<std::invalid_argument>;

// The kind of a failure, when it is a refusal of the data layer.
inline const DataErrorInfo* dataErrorOf(const std::exception& error)
{
    return dynamic_cast<const DataErrorInfo*>(&error);
}

} // namespace ledrovo
