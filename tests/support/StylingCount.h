#pragma once

// Counts how many times each named widget is styled from now on. Under the application's style sheet every styling
// of a widget reaches the style beneath the sheet's: its first, and each one again when it is moved under a new
// parent with its children. The counting style stands in for the application's own until the fixture puts that
// back; the sheet and the palette stay.
//
//     const StylingCount styled;
//     auto* screen = open<ReportsScreen>();
//     EXPECT_EQ(styled.of(QStringLiteral("totalDebitLabel")), 1);

#include <QApplication>
#include <QHash>
#include <QPalette>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QWidget>

#include <memory>

namespace ledrovo::testing
{

class StylingCount
{
public:
    StylingCount()
    {
        const QPalette palette = QApplication::palette();
        QApplication::setStyle(new Counter(_counts));
        QApplication::setPalette(palette);
    }

    int of(const QString& objectName) const { return _counts->value(objectName); }

private:
    using Counts = QHash<QString, int>;

    class Counter : public QProxyStyle
    {
    public:
        explicit Counter(std::shared_ptr<Counts> counts)
            : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
            , _counts(std::move(counts))
        {
        }

        void polish(QWidget* widget) override
        {
            if (!widget->objectName().isEmpty())
                ++(*_counts)[widget->objectName()];
            QProxyStyle::polish(widget);
        }
        using QProxyStyle::polish;

    private:
        std::shared_ptr<Counts> _counts;
    };

    std::shared_ptr<Counts> _counts = std::make_shared<Counts>();
};

} // namespace ledrovo::testing
