#pragma once

// The application's start-up, until the frame's own header takes this place.

class QMainWindow;

namespace ledrovo
{
void startApplication(QMainWindow& window);
}
