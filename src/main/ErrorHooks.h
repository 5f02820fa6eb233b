#pragma once

namespace ledrovo
{

// The last line of defence against errors that nothing caught: they are logged and the program keeps running.
// - An exception that escapes a slot or an event handler is caught around the delivery of its event, logged
//   at error level, and the event counts as handled.
// - Qt's critical and fatal messages (the framework's own errors) are logged at error level and then printed
//   as Qt prints them. Its debug, info and warning lines go to the application logger only, so that a release
//   build stays silent.
// - std::terminate logs before the program ends.
// Coroutines started from slots still catch their own failures: an exception stored in a task nobody awaits
// reaches no hook.
namespace ErrorHooks
{

// Idempotent.
void install();

// The kit's failures (a table's load, a write, a picker's choices) worded by the program's error messages.
// Idempotent; the application installs it when it is built.
void installFailureWording();

} // namespace ErrorHooks

} // namespace ledrovo
