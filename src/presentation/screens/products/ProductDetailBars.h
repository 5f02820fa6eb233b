#pragma once

#include "data/database/tables/Products.h"

#include <functional>

class QLabel;
class QToolButton;
class QWidget;

namespace ledrovo
{

// The wide product page's bars: the toolbar (back, edit, delete, the kind, name and code, and the switch on or
// off) and the status bar (the state and the last change). They run the actions given and show the product
// they are handed.
class ProductDetailBars
{
public:
    struct Actions
    {
        std::function<void()> back;
        std::function<void()> edit;
        std::function<void()> remove;
        std::function<void()> toggle;
    };

    explicit ProductDetailBars(const Actions& actions);

    QWidget* toolbar() const { return _toolbar; }
    QWidget* statusBar() const { return _statusBar; }
    void show(const Product& product);

private:
    QWidget* _toolbar = nullptr;
    QWidget* _statusBar = nullptr;
    QLabel* _kindIconLabel = nullptr;
    QLabel* _titleLabel = nullptr;
    QLabel* _codeLabel = nullptr;
    QToolButton* _toggleToolButton = nullptr;
    QLabel* _statusIconLabel = nullptr;
    QLabel* _statusLabel = nullptr;
    QLabel* _updatedLabel = nullptr;
};

} // namespace ledrovo
