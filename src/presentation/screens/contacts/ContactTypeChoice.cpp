/*
 * Builds three checkable buttons inside a form section and keeps the choice in the buttons
 * themselves, with no separate field for it. Each button carries its stored word in a property,
 * which setValue compares and value reads back. The constructor checks none of them, so setValue
 * must run, or the user must choose, before value is called.
 */
#include "presentation/screens/contacts/ContactTypeChoice.h"

#include "gui/theme/AppTheme.h"
#include "gui/ui/Icons.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>

#include <tuple>

namespace ledrovo
{

ContactTypeChoice::ContactTypeChoice(QWidget* parent)
    : FormSection(QStringLiteral("contactType"), tr("نوع جهة الاتصال"), std::nullopt, parent)
    , _types(new QButtonGroup(this))
{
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
        // Kept apart from the translated title, so the value read back does not change with the
        // language.
        option->setProperty("contactType", value);
        option->setMinimumHeight(56);
        _types->addButton(option);
        typeLayout->addWidget(option);
    }
    addField(typeRow);
}

QString ContactTypeChoice::value() const
{
    return _types->checkedButton()->property("contactType").toString();
}

void ContactTypeChoice::setValue(const QString& contactType)
{
    // A button group is exclusive by default, so checking the matching chip releases the one
    // checked before.
    for (QAbstractButton* option : _types->buttons())
        option->setChecked(option->property("contactType").toString() == contactType);
    if (!_types->checkedButton())
        _types->buttons().first()->setChecked(true);
}

} // namespace ledrovo
