#pragma once

#include "gui/router/Route.h"

#include <functional>

namespace ledrovo
{

// The four routes of one kind of record, declared once: the list at its path, "new" (declared before ":id", so
// that it is never taken for an id), ":id" for the details and ":id/edit". Route names follow the kind unless a
// name is given ("contacts", "contact-new", "contact-details", "contact-edit").
//
//     table.shell.routes.append(entityRoutes({.path = QStringLiteral("/contacts"), .plural =
//     QStringLiteral("contacts"),
//                                             .singular = QStringLiteral("contact"), .list = contactList,
//                                             .create = newContact, .details = contactDetails, .edit = editContact}));
struct EntityRoutes
{
    using Builder = Route::Builder;

    QString path;
    // The list route's name.
    QString plural;
    // Gives "<singular>-new", "<singular>-details" and "<singular>-edit".
    QString singular;
    Builder list;
    Builder create;
    Builder details;
    Builder edit;
    // Names that do not follow the pattern.
    QString newName = {};
    QString detailsName = {};
    QString editName = {};
};

Route entityRoutes(const EntityRoutes& entity);

} // namespace ledrovo
