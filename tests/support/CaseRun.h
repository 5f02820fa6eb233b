#pragma once

// What every test main does once its application object stands: reads GoogleTest's options, names a case that
// crashes or hangs (CaseWatch), and runs every case. Each floor's main (CoreTestMain.cpp, WidgetTestMain.cpp,
// ProgramTestMain.cpp) builds the application its tests need first.

namespace testsupport
{

// The offscreen screen unless QT_QPA_PLATFORM names another; before the application is built.
void useOffscreenScreenByDefault();

// One case may run for up to five minutes (LEDROVO_TEST_CASE_SECONDS to change it).
int runEveryCase(int& argc, char** argv);

} // namespace testsupport
