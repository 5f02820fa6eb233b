#pragma once

class QMainWindow;

namespace ledrovo
{

// The application's start-up, called by the host once it has created the application object and the (hidden)
// main window: the Firebase core and analytics, the error hooks, the configuration, then the root widget
// LedrovoApp as the window's central widget and the window title. Returns once built; the host runs the event
// loop and shows the window. A failing step is logged and start-up goes on.
void startApplication(QMainWindow& window);

} // namespace ledrovo
