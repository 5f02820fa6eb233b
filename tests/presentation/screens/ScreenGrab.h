#pragma once

// Shows a screen the way the program does (Cairo, the light theme, right to left) at the two sizes the screens are
// looked at, checks that nothing a user drives is cut off at the window's edge, and saves a PNG of each size into
// the folder named by LEDROVO_SCREENSHOT_DIR when it is set.

#include "gui/theme/AppTheme.h"
#include "gui/ui/AppFonts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPixmap>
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
    const QRect windowRect = window->rect();
    for (QWidget* child : window->findChildren<QWidget*>()) {
        if (!child->isVisibleTo(window) || child->objectName().isEmpty())
            continue;
        if (!qobject_cast<QAbstractButton*>(child) && !qobject_cast<QLineEdit*>(child))
            continue;
        // Inside a scroll area a control may lie below the fold; only the sides must stay in the window.
        const QRect rect(child->mapTo(window, QPoint(0, 0)), child->size());
        EXPECT_GE(rect.left(), windowRect.left())
            << screenName.toStdString() << " " << size.name << " " << child->objectName().toStdString();
        EXPECT_LE(rect.right(), windowRect.right())
            << screenName.toStdString() << " " << size.name << " " << child->objectName().toStdString();
    }
    const QString folder = qEnvironmentVariable("LEDROVO_SCREENSHOT_DIR");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    const QString file
        = QDir(folder).filePath(screenName + QLatin1Char('-') + QLatin1String(size.name) + QStringLiteral(".png"));
    EXPECT_TRUE(window->grab().save(file)) << file.toStdString();
}

} // namespace ledrovo::testing
