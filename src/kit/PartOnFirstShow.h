#pragma once

#include <QWidget>

#include <functional>

namespace ledrovo
{

// The place of a part that is made the first time it is shown. Showing a page styles every widget it holds, the
// hidden ones too, so a part shown only at the other width (a narrow window's figures card on a wide one) would
// cost each opening all of its widgets. Made before it shows, the part is laid out with the page, at its size.
//
//     auto* figures = new PartOnFirstShow([this](QWidget* parent) { return new InvoiceStatsCard(parent); });
//     page->addBand(figures, ListPage::Width::Narrow);
//     ...
//     if (auto* card = figures->part<InvoiceStatsCard>())
//         card->showStats(totals);
class PartOnFirstShow : public QWidget
{
    Q_OBJECT

public:
    // `make` builds the part under the parent it is given.
    using Maker = std::function<QWidget*(QWidget* parent)>;

    explicit PartOnFirstShow(Maker make, QWidget* parent = nullptr);

    // The part; nullptr until it is first shown.
    QWidget* part() const { return _part; }
    template <typename T>
    T* part() const
    {
        return qobject_cast<T*>(_part);
    }

    void setVisible(bool isVisible) override;

protected:
    // A place shown with its parent rather than on its own makes its part here, after the layout was worked out.
    void showEvent(QShowEvent* event) override;

private:
    void _makePart();

    Maker _maker;
    QWidget* _part = nullptr;
};

} // namespace ledrovo
