#pragma once

// Counts each styling of a widget, by the widget's name: under a style sheet, every styling reaches the style
// beneath the sheet's. Set as the application's style; the screen fixture puts the program's own back afterwards.
//
//     auto* counter = new StylingCounter;
//     QApplication::setStyle(counter);
//     ...
//     EXPECT_EQ(counter->stylings.value(QStringLiteral("settingsButton")), 1);

#include <QHash>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QWidget>

namespace ledrovo::testing
{

class StylingCounter : public QProxyStyle
{
public:
    StylingCounter()
        : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
    {
    }

    void polish(QWidget* widget) override
    {
        ++stylings[widget->objectName()];
        QProxyStyle::polish(widget);
    }
    using QProxyStyle::polish;

    QHash<QString, int> stylings;
};

} // namespace ledrovo::testing
