#pragma once

#include <QString>

#include <exception>

namespace ledrovo
{

// The sentence a user is shown for a failure the kit caught (a load, a write). The kit knows nothing of the book's
// failures, so the program installs its own wording when it starts (the error messages of the data layer); until
// then every failure gets the general sentence.
namespace FailureWording
{

// The sentence for the user; logs the failure with its technical text under the given context first.
using Report = QString (*)(const QString& context, const std::exception_ptr& error);
// The sentence for the user alone; empty for no failure.
using ForUser = QString (*)(const std::exception_ptr& error);

void install(Report report, ForUser forUser);

QString report(const QString& context, const std::exception_ptr& error);
QString forUser(const std::exception_ptr& error);

} // namespace FailureWording

} // namespace ledrovo
