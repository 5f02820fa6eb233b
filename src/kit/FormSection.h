#pragma once

#include "gui/ui/Icons.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace ledrovo
{

// A titled group of form fields: the heading (the section's icon and its title in bold primary, or, without an
// icon, a short bar in the primary colour and the title in bold) over the fields, one under the other or side by side
// in a row.
//
//     auto* contact = new FormSection(QStringLiteral("contact"), tr("معلومات الاتصال"), IconName::Email);
//     contact->addField(emailField);
//     contact->addRow({cityField, countryField});
class FormSection : public QWidget
{
    Q_OBJECT

public:
    // Object names: <name>Section and <name>SectionTitleLabel.
    FormSection(const QString& name,
                const QString& title,
                std::optional<IconName> icon = std::nullopt,
                QWidget* parent = nullptr);

    void addField(QWidget* field);
    // Fields of equal width side by side.
    void addRow(const QList<QWidget*>& fields);

private:
    QVBoxLayout* _column;
};

} // namespace ledrovo
