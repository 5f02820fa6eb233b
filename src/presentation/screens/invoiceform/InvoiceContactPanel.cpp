#include "presentation/screens/invoiceform/InvoiceContactPanel.h"

#include "gui/theme/AppTheme.h"
#include "gui/ui/CircularProgressIndicator.h"
#include "gui/ui/Icons.h"
#include "kit/ContentCard.h"
#include "kit/FormField.h"
#include "kit/HeadedCard.h"
#include "kit/KitWidgets.h"
#include "kit/PickerItemModel.h"
#include "kit/RecordPicker.h"
#include "platform/services/DetachedTask.h"
#include "platform/text/BidiText.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace ledrovo
{

namespace
{

PickerItem contactItem(const Contact& contact)
{
    return {contact.id, InvoiceFormNotifier::displayName(contact), contact.phone.value_or(QString())};
}

// The contacts the form offers, read a page at a time for the type of invoice it has when a page is read. The
// picker lives inside the form's screen, which holds the notifier.
PickerPageLoader contactPages(InvoiceFormNotifier* form)
{
    return [form](QString search, qint64 offset, int count) {
        return choicesOf(form->contactChoices(std::move(search), offset, count), &contactItem);
    };
}

// While a list loads: a turning circle on a wide window, a thin bar across a narrow one.
QWidget* invoiceContactPanelLoadingIndicator(bool isWide)
{
    if (isWide)
        return new CircularProgressIndicator;
    auto* bar = new QProgressBar;
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setMaximumHeight(4);
    return bar;
}

} // namespace

InvoiceContactPanel::InvoiceContactPanel(InvoiceFormNotifier* form, bool isWide, QWidget* parent)
    : QWidget(parent)
    , _form(form)
    , _isWide(isWide)
    , _offeredType(form->state().offeredContactType())
{
    _picker = new RecordPicker(contactPages(form), tr("-- اختر --"));
    _picker->setObjectName(QStringLiteral("contactPicker"));
    // A long name widens the choice only as far as the page allows: a narrow window must not grow for it.
    _picker->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    _picker->setMinimumContentsLength(8);
    _field = new FormField(QStringLiteral("contact"), QString(), _picker);
    _statusLabel = new QLabel;
    _statusLabel->setObjectName(QStringLiteral("contactsStatusLabel"));
    _loadingIndicator = invoiceContactPanelLoadingIndicator(_isWide);
    _loadingIndicator->setObjectName(QStringLiteral("contactsLoadingIndicator"));
    connect(_picker, &RecordPicker::selectedIdChanged, this, [this](const std::optional<QString>& id) {
        // The first row, "-- اختر --", stands for no contact.
        _form->setContact(id && !id->isEmpty() ? id : std::nullopt);
    });
    connect(_form, &InvoiceFormNotifier::contactsChanged, _picker, [this] {
        startDetached(_picker->reload(), QStringLiteral("InvoiceContactPanel::reload"));
    });

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    if (!_isWide) {
        column->addWidget(contentCard({_loadingIndicator, _statusLabel, _field}));
        return;
    }
    _addButton = new QPushButton(Icons::icon(IconName::Person), QString());
    _addButton->setObjectName(QStringLiteral("addContactButton"));
    _addButton->setProperty("variant", QStringLiteral("outlined"));
    connect(_addButton, &QPushButton::clicked, this, &InvoiceContactPanel::addContactRequested);
    _nameLabel = new QLabel;
    _nameLabel->setObjectName(QStringLiteral("contactNameLabel"));
    setTextStyle(_nameLabel, TextStyle::TitleMedium);
    _phoneLabel = new QLabel;
    _phoneLabel->setObjectName(QStringLiteral("contactPhoneLabel"));
    _emailLabel = new QLabel;
    _emailLabel->setObjectName(QStringLiteral("contactEmailLabel"));
    _box = card({_nameLabel, _phoneLabel, _emailLabel});
    _box->setObjectName(QStringLiteral("contactBoxFrame"));
    _box->layout()->setContentsMargins(
        ThemeData::Spacing::medium, ThemeData::Spacing::small, ThemeData::Spacing::medium, ThemeData::Spacing::small);
    auto* pickerRow = new QWidget;
    auto* pickerLayout = new QHBoxLayout(pickerRow);
    pickerLayout->setContentsMargins(0, 0, 0, 0);
    pickerLayout->addWidget(iconLabel(IconName::Search, 20));
    pickerLayout->addWidget(_field, 1);
    _iconLabel = headingIcon(IconName::Person);
    _headingLabel = new QLabel;
    column->addWidget(
        headedCard(_iconLabel, _headingLabel, {_loadingIndicator, _statusLabel, pickerRow, _addButton, _box}));
}

void InvoiceContactPanel::_renderChoices()
{
    const InvoiceFormState& state = _form->state();
    // Another type of invoice offers other contacts: the choices are read again from the first page.
    if (state.offeredContactType() != _offeredType) {
        _offeredType = state.offeredContactType();
        _picker->setPageLoader(contactPages(_form));
    }
    // Shown without being reported back as a choice.
    const QSignalBlocker blocker(_picker);
    const std::optional<Contact> chosen = state.chosenContact();
    _picker->setSelected(chosen ? contactItem(*chosen) : PickerItem {QString(), tr("-- اختر --")});
}

void InvoiceContactPanel::render()
{
    const InvoiceFormState& state = _form->state();
    const bool isSales = state.isSales();
    if (_isWide) {
        _headingLabel->setText(isSales ? tr("العميل") : tr("المورد"));
        const IconName icon = isSales ? IconName::Person : IconName::Business;
        _iconLabel->setPixmap(Icons::icon(icon, IconStyle::Outlined, AppTheme::current().primary)
                                  .pixmap(headingIconPixels, headingIconPixels));
        _field->label()->setText(isSales ? tr("اختر العميل") : tr("اختر المورد"));
        _addButton->setText(isSales ? tr("إضافة عميل جديد") : tr("إضافة مورد جديد"));
    } else {
        _field->label()->setText(isSales ? tr("العميل") : tr("المورد"));
    }
    _loadingIndicator->setVisible(state.contactsRead.isLoading());
    QString status;
    if (state.contactsRead.hasError())
        status = _isWide ? tr("خطأ في تحميل جهات الاتصال") : tr("خطأ");
    _statusLabel->setText(status);
    _statusLabel->setVisible(!status.isEmpty());
    _field->setVisible(state.contactsRead.hasData());
    _field->setError(state.contactError);
    _renderChoices();
    if (!_box)
        return;
    const std::optional<Contact> chosen = state.chosenContact();
    _box->setVisible(chosen.has_value());
    if (!chosen)
        return;
    _nameLabel->setText(InvoiceFormNotifier::displayName(*chosen));
    // Worded labels, not emoji (the program's fonts have no emoji glyphs); the number and the address keep their
    // left-to-right order inside the right-to-left line.
    _phoneLabel->setText(chosen->phone ? tr("هاتف: ") + BidiText::isolateNumberRuns(*chosen->phone) : QString());
    _phoneLabel->setVisible(chosen->phone.has_value());
    _emailLabel->setText(chosen->email ? tr("البريد الإلكتروني: ") + BidiText::leftToRight(*chosen->email) : QString());
    _emailLabel->setVisible(chosen->email.has_value());
}

} // namespace ledrovo
