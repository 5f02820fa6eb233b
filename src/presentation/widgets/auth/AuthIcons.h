#pragma once

#include <QColor>
#include <QIcon>

namespace ledrovo
{

enum class AuthIcon
{
    Person,
    Phone,
    Business,
    Visibility, // the open eye
    VisibilityOff, // the crossed eye
    ErrorOutline,
};

// The few icons of the sign-in screens that the shared icon set does not draw, in the same 24-unit outline style.
namespace AuthIcons
{
QIcon icon(AuthIcon name, const QColor& color);
}

} // namespace ledrovo
