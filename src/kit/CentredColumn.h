#pragma once

#include <QScrollArea>

class QVBoxLayout;

namespace ledrovo
{

// A scrolling page body with one column of limited width in its middle, as sign-in pages and short forms use;
// the column stands in the vertical middle when the page is taller than it.
//
//     auto* body = new CentredColumn(400);
//     body->column()->addWidget(emailField);
class CentredColumn : public QScrollArea
{
    Q_OBJECT

public:
    explicit CentredColumn(int maximumWidthPixels, QWidget* parent = nullptr);

    QVBoxLayout* column() const { return _column; }

private:
    QVBoxLayout* _column;
};

} // namespace ledrovo
