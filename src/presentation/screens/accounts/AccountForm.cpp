/*
 * Builds the account fields and moves values between them and two plain structures: fill writes a
 * stored account into the fields, draft reads them back out, and check runs the draft rules over
 * the result and puts the messages under the fields. The types and the account may arrive in
 * either order, so fill remembers the type's id until a list that holds it is there.
 */
#include "presentation/screens/accounts/AccountForm.h"

#include "data/database/tables/Accounts.h"
#include "data/database/tables/TextLimits.h"
#include "gui/theme/AppTheme.h"
#include "kit/FormField.h"
#include "kit/TextArea.h"
#include "kit/TextField.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace ledrovo
{

namespace
{

constexpr int descriptionLines = 3;

} // namespace

// One flag separates the two kinds: a new account gets an open type list and example placeholders,
// an edited one a locked list and empty placeholders.
AccountForm::AccountForm(Kind kind, QWidget* parent)
    : QWidget(parent)
    , _kind(kind)
{
    setObjectName(QStringLiteral("accountForm"));
    const bool isNew = kind == Kind::New;
    _typeComboBox = new QComboBox;
    _typeComboBox->setObjectName(QStringLiteral("accountTypeComboBox"));
    _typeComboBox->setEnabled(isNew);
    _typeField = new FormField(QStringLiteral("accountType"), tr("نوع الحساب"), _typeComboBox);

    _codeField = new TextField({QStringLiteral("code"),
                                tr("رقم الحساب"),
                                isNew ? tr("مثال: 1010") : QString(),
                                std::nullopt,
                                TextField::Script::Latin});
    _nameArField
        = new TextField({QStringLiteral("nameAr"), tr("اسم الحساب (عربي)"), isNew ? tr("مثال: النقدية") : QString()});
    _nameEnField = new TextField({QStringLiteral("nameEn"),
                                  tr("اسم الحساب (إنجليزي)"),
                                  isNew ? tr("مثال: ") + QStringLiteral("Cash") : QString(),
                                  std::nullopt,
                                  TextField::Script::Latin});
    _descriptionEdit = new TextArea;
    _descriptionEdit->setObjectName(QStringLiteral("descriptionPlainTextEdit"));
    _descriptionEdit->setTabChangesFocus(true);
    // Room for three lines of the field's font plus twice the large spacing: at a line spacing of
    // 20 pixels that is 60 plus the spacing.
    _descriptionEdit->setFixedHeight(QFontMetrics(_descriptionEdit->font()).lineSpacing() * descriptionLines
                                     + ThemeData::Spacing::large * 2);
    _descriptionField = new FormField(QStringLiteral("description"), tr("الوصف (اختياري)"), _descriptionEdit);
    _descriptionField->setMaximumLength(textLimit<Account>("description"));
    _codeField->setMaximumLength(textLimit<Account>("code"));
    _nameArField->setMaximumLength(textLimit<Account>("nameAr"));
    _nameEnField->setMaximumLength(textLimit<Account>("nameEn"));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ThemeData::Spacing::medium);
    column->addWidget(_typeField);
    column->addWidget(_codeField);
    column->addWidget(_nameArField);
    column->addWidget(_nameEnField);
    column->addWidget(_descriptionField);
}

// Rebuilds the list without losing the choice. The current id must be read before clear, which
// drops it; with nothing selected, the id kept by fill is used instead. If fill ran with type 4 on
// an empty list, 4 is selected here once the list arrives.
void AccountForm::setAccountTypes(const QList<AccountType>& types)
{
    const QVariant chosen = _typeComboBox->currentIndex() >= 0
        ? _typeComboBox->currentData()
        : (_pendingTypeId ? QVariant(*_pendingTypeId) : QVariant());
    _typeComboBox->clear();
    for (const AccountType& type : types)
        _typeComboBox->addItem(type.nameAr, type.id);
    // A combo box selects its first item by itself when filled; setting -1 undoes that, so a new
    // account starts with no type. An id missing from the new list also ends as -1.
    _typeComboBox->setCurrentIndex(chosen.isValid() ? _typeComboBox->findData(chosen) : -1);
}

AccountDraft AccountForm::draft() const
{
    const QVariant typeId = _typeComboBox->currentIndex() >= 0 ? _typeComboBox->currentData() : QVariant();
    return AccountDraft {
        .accountTypeId = typeId.isValid() ? std::optional<qint64>(typeId.toLongLong()) : std::nullopt,
        .code = _codeField->text(),
        .nameAr = _nameArField->text(),
        .nameEn = _nameEnField->text(),
        .description = _descriptionEdit->toPlainText(),
    };
}

void AccountForm::fill(const Account& account)
{
    _pendingTypeId = account.accountTypeId;
    // On an empty list findData gives -1 and nothing is selected; the id stored above then waits
    // for setAccountTypes.
    _typeComboBox->setCurrentIndex(_typeComboBox->findData(account.accountTypeId));
    _codeField->setText(account.code);
    _nameEnField->setText(account.nameEn);
    _nameArField->setText(account.nameAr.value_or(QString()));
    _descriptionEdit->setPlainText(account.description.value_or(QString()));
}

bool AccountForm::check()
{
    const AccountDraftErrors errors = checkAccountDraft(draft(), _kind == Kind::New);
    _typeField->setError(errors.accountType);
    _codeField->setError(errors.code);
    _nameArField->setError(errors.nameAr);
    _nameEnField->setError(errors.nameEn);
    _descriptionField->setError(errors.description);
    return !errors.hasErrors();
}

} // namespace ledrovo
