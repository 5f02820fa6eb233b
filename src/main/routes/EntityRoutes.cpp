/*
 * Turns one EntityRoutes description into a route tree with the list at its root and the other
 * pages nested below it.
 */
#include "main/routes/EntityRoutes.h"

namespace ledrovo
{

Route entityRoutes(const EntityRoutes& entity)
{
    // With singular "contact" and no given name, the suffix "edit" yields "contact-edit"; a given
    // name is used unchanged.
    const auto nameOr = [&entity](const QString& name, const char* suffix) {
        return name.isEmpty() ? entity.singular + QLatin1Char('-') + QLatin1String(suffix) : name;
    };
    return Route {entity.path,
                  entity.plural,
                  entity.list,
                  {{QStringLiteral("new"), nameOr(entity.newName, "new"), entity.create},
                   {QStringLiteral(":id"),
                    nameOr(entity.detailsName, "details"),
                    entity.details,
                    {{QStringLiteral("edit"), nameOr(entity.editName, "edit"), entity.edit}}}}};
}

} // namespace ledrovo
