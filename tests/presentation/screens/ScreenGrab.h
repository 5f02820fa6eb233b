#pragma once

// Shows a screen the way the program does (Cairo, the light theme, right to left) at the two sizes the screens are
// looked at, checks that the picture shows something and nothing a user drives is cut off at the window's edge, and
// saves a PNG of each size into the folder named by LEDROVO_SCREENSHOT_DIR when it is set.

#include "gui/theme/AppTheme.h"
#include "gui/ui/AppFonts.h"
#include "support/PictureChecks.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QSize>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace ledrovo::testing
{

struct GrabSize
{
    const char* name;
    int widthPixels;
    int heightPixels;
};

inline const GrabSize desktopGrab {"desktop", 1280, 720};
inline const GrabSize mobileGrab {"mobile", 500, 800};

inline void applyProgramLook()
{
    AppFonts::loadCairo();
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    AppTheme::apply(*qApp, AppTheme::light(), 1.0);
}

// The window must already have the size asked for and be shown.
inline void grabAndCheck(QWidget* window, const QString& screenName, const GrabSize& size)
{
    QApplication::processEvents();
    const std::string where = screenName.toStdString() + " " + size.name;
    testsupport::expectControlsWithinSides(window, where);
    testsupport::expectDropDownTextsWhole(window, where);
    const QImage picture = window->grab().toImage();
    EXPECT_TRUE(testsupport::isNotBlank(picture)) << where;
    const QString folder = qEnvironmentVariable("LEDROVO_SCREENSHOT_DIR");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    const QString file
        = QDir(folder).filePath(screenName + QLatin1Char('-') + QLatin1String(size.name) + QStringLiteral(".png"));
    EXPECT_TRUE(picture.save(file)) << file.toStdString();
}

} // namespace ledrovo::testing
