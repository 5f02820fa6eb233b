#pragma once

// The kind of a contact as three large chips, exactly one of them chosen: "customer", "vendor" or "both".

#include "kit/FormSection.h"

class QButtonGroup;

namespace ledrovo
{

class ContactTypeChoice : public FormSection
{
    Q_OBJECT

public:
    // Object names: contactTypeSection; customerTypeButton, vendorTypeButton, bothTypeButton.
    explicit ContactTypeChoice(QWidget* parent = nullptr);

    QString value() const;
    // A kind outside the three chooses the first.
    void setValue(const QString& contactType);

private:
    QButtonGroup* _types;
};

} // namespace ledrovo
