#pragma once

// What a screenshot must show besides having been written: something at all, the controls within the window's
// sides, and the part a test is about shown whole.
//
//     const QImage picture = window->grab().toImage();
//     EXPECT_TRUE(testsupport::isNotBlank(picture));
//     testsupport::expectControlsWithinSides(window, "contacts at 500x800");
//     testsupport::expectDropDownTextsWhole(window, "contacts at 500x800");
//     EXPECT_TRUE(testsupport::isPictured(window, table));

#include <QImage>
#include <QList>
#include <QRect>

#include <gtest/gtest.h>
#include <string>

class QWidget;

namespace testsupport
{

// More than a sliver of the picture differs from its commonest colour: a screen that drew nothing, or only its
// background, fails.
::testing::AssertionResult isNotBlank(const QImage& picture);

// Every visible named button and text field lies within the window's sides; inside a scroll area a control may lie
// below the fold, so only the sides are checked.
void expectControlsWithinSides(const QWidget* window, const std::string& where);

// Every visible drop-down has the room its text needs, top to bottom: the entry it shows, or the text typed into
// it, is drawn whole rather than cut to its lower half.
void expectDropDownTextsWhole(const QWidget* window, const std::string& where);

// The part is shown whole in the window: visible, cut off by neither the window nor a scroll area or other parent
// around it, and not blank in the window's picture.
::testing::AssertionResult isPictured(QWidget* window, const QWidget* part);

// The columns, left to right, that hold ink (pixels darker than a light ground) in a strip of the picture.
QList<int> inkedColumns(const QImage& picture, const QRect& strip);

} // namespace testsupport
