#pragma once

#include <QList>
#include <QWidget>

class QVBoxLayout;

namespace ledrovo
{

// The sections of a long form in two equal columns on wide windows and in one column on narrow ones, each column
// closed by a stretch. The sections stay the page's: placing them again moves them, in the order given.
//
//     if (isDesktop)
//         columns->showTwo({basics, stock}, {prices, notes});
//     else
//         columns->showOne({basics, prices, stock, notes});
class FormColumns : public QWidget
{
    Q_OBJECT

public:
    explicit FormColumns(QWidget* parent = nullptr);

    void showTwo(const QList<QWidget*>& first, const QList<QWidget*>& second);
    void showOne(const QList<QWidget*>& sections);

private:
    void _place(const QList<QWidget*>& first, const QList<QWidget*>& second);

    QVBoxLayout* _first;
    QVBoxLayout* _second;
    QWidget* _secondHost;
};

} // namespace ledrovo
