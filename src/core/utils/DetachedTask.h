#pragma once

#include <QCoro/QCoroTask>
#include <QString>

namespace ledrovo
{

// Starts a task from a slot, an event handler or any other place that cannot await it, and logs through the
// application logger whatever the task lets escape, so that no exception crosses the event loop unseen. The
// task keeps running after this returns; it guards its own object across each wait.
//
//     connect(saveButton, &QPushButton::clicked, this, [this] { startDetached(save(), u"Saving the contact"_s); });
void startDetached(QCoro::Task<> task, QString context);

} // namespace ledrovo
